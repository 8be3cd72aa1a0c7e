// Many seeds in the page against thornbrake-sim stats, side by side: 200
// seeds of the default scenario, measured in turn (native with every core,
// native with --jobs 2, the page in Chromium on a worker per core) so that
// each round sees the same machine; then the page's workers on Node's worker
// threads with 1, 2 and 8 workers, and the memory each of the page's workers
// holds. A benchmark, not a test: it prints figures for docs/performance.md
// and fails only when something does not run.
//
//   node bench/many_seeds_bench.mjs [rounds]
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, pageUrl, scenariosDir, simulator } from '../tests/harness.mjs';
import { nodeSpawner } from '../tests/node_workers.mjs';
import { WorkerPool, refusal } from '../src/pool.js';

const rounds = Number(process.argv[2] ?? 3);
const RUNS = 200;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const text = readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8');
const jobsFrom = (first) => Array.from({ length: RUNS }, (_, i) => ({ settings: 0, seed: String(first + i) }));

// Wall-clock and CPU milliseconds of `stats` (CPU: user and system time of
// the process and its workers, as /usr/bin/time reports them).
function native(first, jobs) {
  const started = process.hrtime.bigint();
  const args = ['-f', '%U %S', simulator, 'stats', 'default.toml', '--runs', String(RUNS), '--seed', String(first),
    ...(jobs ? ['--jobs', String(jobs)] : [])];
  const result = spawnSync('/usr/bin/time', args, { cwd: scenariosDir, encoding: 'utf8' });
  if (result.status !== 0) throw new Error(String(result.stderr));
  const wall = Number(process.hrtime.bigint() - started) / 1e6;
  const [user, system] = result.stderr.trim().split('\n').at(-1).split(' ').map(Number);
  return { wall, cpu: (user + system) * 1000 };
}

// CPU milliseconds Chromium's renderer processes (the page and its workers)
// have used so far.
async function renderersCpu(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime * 1000, 0);
}

// The resident memory of Chromium's renderer processes (the page and its
// workers), in KiB.
async function renderersKiB(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  let kib = 0;
  for (const { type, id } of processInfo) {
    if (type !== 'renderer') continue;
    const status = readFileSync(`/proc/${id}/status`, 'utf8');
    kib += Number(status.match(/^VmRSS:\s+(\d+)/m)?.[1] ?? 0);
  }
  return kib;
}

const browser = await launch();
const page = await browser.newPage();
await page.goto(pageUrl);
await page.waitForFunction(() => document.body.dataset.state === 'done', null, { timeout: 120000 });

// The page's Many seeds without the screen: the pool's runs, then the
// statistics over the merged columns, as the view asks for them.
async function inPage(first) {
  return page.evaluate(async ({ text, jobs, first }) => {
    const { client } = window.thornbrakePreview;
    const started = performance.now();
    const rows = await client.request('seeds', { task: { scenario: { file: 'default.toml', text }, settings: [{}] }, jobs });
    const columns = Object.fromEntries(Object.keys(rows[0]).map((key) => [key, rows.map((row) => row[key])]));
    await client.request('spreads', { columns, first: String(first) });
    return performance.now() - started;
  }, { text, jobs: jobsFrom(first), first });
}

const before = await renderersKiB(browser);
const cold = await inPage(1);
const workers = await page.evaluate(() => window.thornbrakePreview.client.pool.memory().workers);
const withPool = await renderersKiB(browser);

const times = { all: [], jobs2: [], page: [] };
const cpu = { all: [], page: [] };
for (let round = 0; round < rounds; round++) {
  const first = 1000 * (round + 1);
  const all = native(first);
  times.all.push(all.wall);
  cpu.all.push(all.cpu);
  times.jobs2.push(native(first, 2).wall);
  const cpuBefore = await renderersCpu(browser);
  times.page.push(await inPage(first));
  cpu.page.push(await renderersCpu(browser) - cpuBefore);
}

// Eight workers in the page, for the memory of each.
await page.evaluate(() => { window.thornbrakePreview.client.pool.size = 8; });
await inPage(1);
const withEight = await renderersKiB(browser);
await browser.close();

// The same worker code on Node's worker threads.
const spawn = await nodeSpawner();
const onNode = {};
for (const size of [1, 2, 8]) {
  const pool = new WorkerPool({ spawn, size });
  await pool.run({ scenario: { file: 'default.toml', text }, settings: [{}] }, jobsFrom(1).slice(0, size));
  const started = performance.now();
  await pool.run({ scenario: { file: 'default.toml', text }, settings: [{}] }, jobsFrom(1));
  onNode[size] = performance.now() - started;
  pool.stop(refusal('done', 'stopped'));
}
const nodeNative = native(1).wall;

const all = median(times.all);
console.log(`${RUNS} seeds of the default scenario, ${rounds} rounds side by side, medians in ms:`);
console.log(`| thornbrake-sim stats (every core) | --jobs 2 | the page (${workers} workers) | page / stats | page / stats --jobs 2 |`);
console.log('|---:|---:|---:|---:|---:|');
console.log(`| ${all.toFixed(0)} | ${median(times.jobs2).toFixed(0)} | ${median(times.page).toFixed(0)} | ` +
  `${(median(times.page) / all).toFixed(2)} | ${(median(times.page) / median(times.jobs2)).toFixed(2)} |`);
console.log(`rounds: stats ${times.all.map((t) => t.toFixed(0))}; --jobs 2 ${times.jobs2.map((t) => t.toFixed(0))}; page ${times.page.map((t) => t.toFixed(0))}`);
console.log(`CPU time, medians: stats ${median(cpu.all).toFixed(0)} ms, the page ${median(cpu.page).toFixed(0)} ms ` +
  `(page / stats ${(median(cpu.page) / median(cpu.all)).toFixed(2)})`);
console.log(`the page's first Many seeds, starting its workers: ${cold.toFixed(0)} ms`);
console.log(`Node worker threads: 1 worker ${onNode[1].toFixed(0)} ms, 2 workers ${onNode[2].toFixed(0)} ms, 8 workers ${onNode[8].toFixed(0)} ms; ` +
  `stats in the same minute ${nodeNative.toFixed(0)} ms (8 / stats ${(onNode[8] / nodeNative).toFixed(2)})`);
console.log(`the page's renderer: ${(before / 1024).toFixed(0)} MiB before Many seeds, ${(withPool / 1024).toFixed(0)} MiB with ${workers} workers ` +
  `(${((withPool - before) / 1024 / workers).toFixed(0)} MiB each), ${(withEight / 1024).toFixed(0)} MiB with 8 ` +
  `(${((withEight - before) / 1024 / 8).toFixed(0)} MiB each)`);
