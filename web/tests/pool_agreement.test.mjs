// The page's worker code on a pool of Node worker threads: runs of the same
// seeds under several settings (a sweep's shape), merged from workers that
// finish in any order, give the statistics thornbrake-sim stats gives for
// each settings, figure for figure.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { WorkerPool, refusal } from '../src/pool.js';
import { nodeSpawner } from './node_workers.mjs';
import { scenariosDir, simJson, writeScratch } from './harness.mjs';

const spawn = await nodeSpawner();
const quick = spawn();
after(() => quick.terminate());

// One request to a worker, as the page's quick worker is asked.
let nextId = 1;
function ask(worker, type, payload) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    worker.onmessage = ({ data }) => {
      if (data.id !== id) return;
      if (data.error) reject(new Error(data.error.message));
      else resolve(data.result);
    };
    worker.postMessage({ id, type, payload });
  });
}

test('the same seeds under two settings, on three workers, give what stats gives for each', async () => {
  const file = 'bush-thicket.toml';
  const runs = 30;
  const first = 41n;
  const settings = [{}, { TripChance: 60, TripCooldown: 1 }];
  const settingsFiles = [null, writeScratch('tuned.ini', '[BUSH_EFFECT]\nTripChance=60\nTripCooldown=1\n')];
  const seeds = Array.from({ length: runs }, (_, i) => String(first + BigInt(i)));
  // The second settings' seeds odd ones first, as runs left between runs
  // already done come: a chunk may hold seeds that do not follow each other.
  const order = [...seeds.keys()].sort((a, b) => (a % 2) - (b % 2) || a - b);
  const jobs = [...seeds.map((seed) => ({ settings: 0, seed })), ...order.map((i) => ({ settings: 1, seed: seeds[i] }))];
  const pool = new WorkerPool({ spawn, size: 3 });
  try {
    const text = readFileSync(path.join(scenariosDir, file), 'utf8');
    const rows = await pool.run({ scenario: { file, text }, settings }, jobs);
    // Each settings' runs in seed order.
    const bySettings = [rows.slice(0, runs), seeds.map((_, i) => rows[runs + order.indexOf(i)])];
    for (const [k, settingsFile] of settingsFiles.entries()) {
      const mine = bySettings[k];
      const columns = Object.fromEntries(Object.keys(mine[0]).map((key) => [key, mine.map((row) => row[key])]));
      const { spreads } = await ask(quick, 'spreads', { columns, first: String(first) });
      const native = simJson(['stats', file, '--runs', String(runs), '--seed', String(first), '--jobs', '1',
        ...(settingsFile ? ['--settings', settingsFile] : [])]);
      assert.deepEqual(Object.keys(spreads).sort(), Object.keys(native.figures).sort());
      for (const [key, spread] of Object.entries(native.figures)) assert.deepEqual(spreads[key], spread, `settings ${k}: ${key}`);
    }
    // The two settings differ, or the comparison above proves little.
    assert.notDeepEqual(bySettings[0], bySettings[1]);
  } finally {
    pool.stop(refusal('done', 'stopped'));
  }
});
