// The settings panel: saving a set as the command line writes it, the
// report of an opened file once its values are edited, and controls wide
// enough for every value a setting can hold.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  launch, openPage, settled, change, last, sim, simJson, scratch, scenarioFolder, scenariosDir,
} from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('saving writes the Thornbrake.ini check-settings --write-commented writes for the same values, and it reopens as them', async () => {
  const values = { TripCooldown: -7, CactusHorseLethal: 1, CactusHealthDamageModifier: 3 };
  const page = await openPage(browser);
  for (const [key, value] of Object.entries(values)) await change(page, `#setting-${key}`, value);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-test=save-settings]')]);
  assert.equal(download.suggestedFilename(), 'Thornbrake.ini');
  const dir = scratch();
  const saved = path.join(dir, 'Thornbrake.ini');
  await download.saveAs(saved);
  // The same values as a bare file, through the command line.
  const { run } = await last(page);
  const bare = Object.entries(values).map(([key, value]) =>
    `[${run.report.settings.read.find((r) => r.key === key).section}]\n${key}=${value}\n`).join('');
  writeFileSync(path.join(dir, 'bare.ini'), bare);
  const written = sim(['check-settings', 'bare.ini', '--write-commented', 'commented.ini'], dir);
  assert.equal(written.status, 0, written.err);
  assert.equal(readFileSync(saved, 'utf8'), readFileSync(path.join(dir, 'commented.ini'), 'utf8'));
  assert.match(readFileSync(saved, 'utf8'), /^TripCooldown=-7$/m);
  // The run on the page is the run of that file, down to the line each value came from.
  const beside = scenarioFolder({ 'default.toml': readFileSync(path.join(scenariosDir, 'default.toml')) });
  copyFileSync(saved, path.join(beside, 'Thornbrake.ini'));
  assert.deepEqual(run.report, simJson(['run', 'default.toml', '--settings', 'Thornbrake.ini'], beside));
  // Reopened in a fresh page, it gives the same values and the same run.
  const fresh = await openPage(browser);
  await fresh.evaluate(() => { document.body.dataset.state = 'busy'; });
  await fresh.setInputFiles('[data-test=settings-file]', saved);
  await settled(fresh);
  for (const [key, value] of Object.entries(values)) assert.equal(await fresh.inputValue(`#setting-${key}`), String(value), key);
  assert.deepEqual((await last(fresh)).run.report.summary, run.report.summary);
  await page.close();
  await fresh.close();
});

test('the report of an opened file says so once its values are edited', async () => {
  const file = path.join(scratch(), 'mine.ini');
  writeFileSync(file, '[BUSH_EFFECT]\nTripChance=70\n');
  const page = await openPage(browser);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.setInputFiles('[data-test=settings-file]', file);
  await settled(page);
  const report = '[data-test=check-report]';
  assert.equal(await page.getAttribute(report, 'data-edited'), null);
  assert.doesNotMatch(await page.textContent(report), /Edited since/);
  const edits = [
    ['typing a value', () => change(page, '#setting-TripChance', 71)],
    ['copying set B', async () => {
      await page.evaluate(() => { document.body.dataset.state = 'busy'; });
      await page.click('[data-test=copy-settings]');
      await settled(page);
    }],
  ];
  for (const [what, edit] of edits) {
    await page.evaluate(() => { document.body.dataset.state = 'busy'; });
    await page.setInputFiles('[data-test=settings-file]', file);
    await settled(page);
    await edit();
    assert.equal(await page.getAttribute(report, 'data-edited'), '', what);
    assert.match(await page.textContent(report), /Edited since: this describes mine\.ini as it was opened/, what);
  }
  await page.close();
});

test('every setting\u2019s box shows its widest value whole', async () => {
  const page = await openPage(browser);
  const clipped = await page.$$eval('[data-test=settings] input[data-key]', (inputs) => inputs.filter((input) => {
    input.value = '-2147483648';
    return input.scrollWidth > input.clientWidth;
  }).map((input) => input.dataset.key));
  assert.deepEqual(clipped, []);
  await page.close();
});
