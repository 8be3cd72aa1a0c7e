// Memory running out in the page's worker: a run that needs more memory
// than the browser grants ends with a sentence a player understands, and the
// worker answers the next request. Here the worker's memory cannot grow past
// what the module starts with, as when a browser refuses to grant more.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { nodeSpawner } from './node_workers.mjs';
import { scenariosDir } from './harness.mjs';

const spawn = await nodeSpawner({
  before: "WebAssembly.Memory.prototype.grow = () => { throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded'); };",
});
const worker = spawn();
after(() => worker.terminate());

let nextId = 1;
function ask(type, payload) {
  const id = nextId++;
  return new Promise((resolve) => {
    worker.onmessage = ({ data }) => { if (data.id === id) resolve(data); };
    worker.postMessage({ id, type, payload });
  });
}

test('a run that outgrows the memory says so in words, and the worker carries on', async () => {
  // 100,000 bushes: within the scenario's limits, beyond the module's first memory.
  const crowded = 'name = "Crowded"\nduration = 20.0\nseed = 3\n[character]\nstart = [0.0, 0.0]\n' +
    '[[route]]\nto = [200.0, 0.0]\nspeed = 3.0\n' +
    '[[patch]]\ncount = 100000\nplants = "bush"\nmin = [0.0, -200.0]\nmax = [400.0, 200.0]\n';
  const failed = await ask('run', { scenario: { file: 'crowded.toml', text: crowded }, values: {}, seed: '' });
  assert.equal(failed.error?.detail?.kind, 'memory', JSON.stringify(failed));
  assert.match(failed.error.message, /^This needs more memory than the page can have \(it had reached \d+ MiB\)\. Try fewer plants or a shorter scenario/);
  assert.doesNotMatch(failed.error.message, /Aborted|ASSERTIONS|bad_alloc/);
  assert.equal(failed.error.fatal, false);
  const text = readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8');
  const next = await ask('run', { scenario: { file: 'default.toml', text }, values: {}, seed: '' });
  assert.ok(next.result?.report?.summary, JSON.stringify(next.error));
});
