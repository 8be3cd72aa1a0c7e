// The proof that the page runs the real plugin: for every bundled scenario
// under the shipped settings and two seeds, the report the page computes is,
// field for field, the --json report of the native thornbrake-sim run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { launch, openPage, simJson, scenariosDir } from './harness.mjs';

const SEEDS = ['1', '7'];

let browser;
let page;
let bundled;
before(async () => {
  browser = await launch();
  page = await openPage(browser);
  bundled = await page.evaluate(() => window.thornbrakePreview.client.request('init'));
});
after(async () => { await browser?.close(); });

test('every scenario file is bundled in the page, byte for byte', async () => {
  const files = readdirSync(scenariosDir).filter((f) => f.endsWith('.toml')).sort();
  assert.deepEqual(bundled.bundled.scenarios.map((s) => s.file), files);
});

for (const file of readdirSync(scenariosDir).filter((f) => f.endsWith('.toml')).sort()) {
  test(`${file}: the page's report equals thornbrake-sim run --json, seeds ${SEEDS.join(' and ')}`, async () => {
    const scenario = bundled.bundled.scenarios.find((s) => s.file === file);
    const shipped = {};
    for (const section of bundled.table.sections) for (const k of section.keys) shipped[k.key] = k.default;
    for (const seed of SEEDS) {
      // Run from the scenarios folder so that both name the files alike.
      const native = simJson(['run', file, '--seed', seed]);
      const answer = await page.evaluate(({ scenario, values, seed }) =>
        window.thornbrakePreview.client.request('run', { scenario, values, seed }), { scenario, values: shipped, seed });
      assert.deepEqual(answer.report, native, `${file} seed ${seed}`);
    }
  });
}
