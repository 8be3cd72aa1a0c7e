// How fast the page answers, against the native thornbrake-sim: the default
// scenario, and an hour of play (the default scenario run for 3600 s of
// game time); and how soon after Stop, during a run of 100 hours of game
// time, the page answers the next run (a fresh worker and module). A benchmark, not a test: it prints figures for
// docs/performance.md and fails only when something does not run.
//
//   node bench/preview_bench.mjs [repetitions]
import { spawnSync } from 'node:child_process';
import { readFileSync, statSync, writeFileSync, copyFileSync } from 'node:fs';
import path from 'node:path';
import { launch, pagePath, pageUrl, scenariosDir, scratch, simulator } from '../tests/harness.mjs';

const repetitions = Number(process.argv[2] ?? 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const defaultText = readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8');
const hourText = defaultText.replace(/^duration = .*$/m, 'duration = 3600.0');
const dir = scratch();
writeFileSync(path.join(dir, 'default.toml'), defaultText);
writeFileSync(path.join(dir, 'hour.toml'), hourText);
copyFileSync(path.join(scenariosDir, 'Thornbrake.ini'), path.join(dir, 'Thornbrake.ini'));

function native(file) {
  const times = [];
  for (let i = 0; i < repetitions; i++) {
    const started = process.hrtime.bigint();
    const result = spawnSync(simulator, ['run', file, '--json', path.join(dir, 'out.json')], { cwd: dir });
    if (result.status !== 0) throw new Error(String(result.stderr));
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  return median(times);
}

const browser = await launch();
const page = await browser.newPage();
const opened = Date.now();
await page.goto(pageUrl);
await page.waitForFunction(() => document.body.dataset.state === 'done', null, { timeout: 120000 });
const firstResult = Date.now() - opened;

async function wasm(file, text) {
  return page.evaluate(async ({ file, text, repetitions }) => {
    const { client } = window.thornbrakePreview;
    const runs = [];
    for (let i = 0; i < repetitions; i++) {
      const started = performance.now();
      const answer = await client.request('run', { scenario: { file, text }, values: {}, seed: '1' });
      // The answer as the page has it: run in the worker, sent over and parsed.
      runs.push({ total: performance.now() - started, module: answer.millis });
    }
    return runs;
  }, { file, text, repetitions });
}

// Stop two seconds into a run of 100 hours, then the default run at once.
async function afterStop() {
  return page.evaluate(async ({ longText, text }) => {
    const { client } = window.thornbrakePreview;
    const long = client.request('run', { scenario: { file: 'long.toml', text: longText }, values: {}, seed: '1' }).catch(() => null);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const stopped = performance.now();
    client.stopRuns();
    await long;
    await client.request('run', { scenario: { file: 'default.toml', text }, values: {}, seed: '1' });
    return performance.now() - stopped;
  }, { longText: defaultText.replace(/^duration = .*$/m, 'duration = 360000.0'), text: defaultText });
}

const rows = [];
for (const [label, file, text] of [['default scenario (90 s)', 'default.toml', defaultText], ['an hour of play (3600 s)', 'hour.toml', hourText]]) {
  const runs = await wasm(file, text);
  rows.push({
    label,
    native: native(file),
    page: median(runs.map((r) => r.total)),
    module: median(runs.map((r) => r.module)),
  });
}
const stops = [];
for (let i = 0; i < Math.min(repetitions, 5); i++) stops.push(await afterStop());
await browser.close();

console.log(`page: ${(statSync(pagePath).size / 1048576).toFixed(2)} MiB; first result ${firstResult} ms after opening`);
console.log(`median of ${repetitions} runs, milliseconds (page: request to parsed report; module: inside the worker)`);
console.log('| run | native thornbrake-sim run --json | page | of which in the module |');
console.log('|---|---:|---:|---:|');
for (const r of rows) console.log(`| ${r.label} | ${r.native.toFixed(0)} | ${r.page.toFixed(0)} | ${r.module.toFixed(0)} |`);
console.log(`Stop during a run of 100 hours of game time: the next default run answered ${median(stops).toFixed(0)} ms after the click (median of ${stops.length})`);
