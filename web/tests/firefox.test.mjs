// The page in Firefox ESR, from file://: the first view, a run after a
// change, a settings file opened, and Save, each as the command line has
// them. The rest of the suite runs in Chromium; these few keep the page
// working in the other browser players use.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { launchFirefox, pageUrl, scratch, sim, simJson, writeScratch } from './harness.mjs';

let browser;
let page;
const downloads = scratch();
before(async () => {
  browser = await launchFirefox(downloads);
  page = await browser.newPage();
});
after(async () => { await browser?.close(); });

const settledIn = (timeout = 60000) => page.waitForFunction(
  () => ['done', 'failed'].includes(document.body.dataset.state) && !document.querySelector('.view:not([hidden])[data-stale]'), { timeout });
const shown = () => page.evaluate(() => JSON.parse(JSON.stringify(window.thornbrakePreview.last)));
const markBusy = () => page.evaluate(() => { document.body.dataset.state = 'busy'; });

test('the first view: what the settings do, the story, and the default scenario\u2019s summary as run prints it', async () => {
  await page.goto(pageUrl);
  await settledIn();
  const { run } = await shown();
  assert.deepEqual(run.report.summary, simJson(['run', 'default.toml']).summary);
  assert.equal(await page.$$eval('[data-test=all-figures] tr[data-key]', (nodes) => nodes.length), Object.keys(run.report.summary).length);
  assert.match(await page.$eval('[data-test=status]', (n) => n.textContent), /^Ran 90\.0 s of game time from seed 1 in/);
  assert.match(await page.$eval('[data-test=effects-a] li[data-key=cactus_fast]', (n) => n.textContent), /30-45 health/);
  assert.match(await page.$eval('[data-test=summary] [data-test=story]', (n) => n.textContent), /^Over this 90-second walk and ride you lose \d+ health/);
});

test('one run after a change of settings, as run --settings gives it', async () => {
  await markBusy();
  await page.locator('#setting-CactusHealthDamageModifier').fill('3');
  await settledIn();
  const native = simJson(['run', 'default.toml', '--settings', writeScratch('three.ini', '[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=3\n')]);
  assert.deepEqual((await shown()).run.report.summary, native.summary);
});

const tuned = writeScratch('tuned.ini', '[BUSH_EFFECT]\nTripChance=70\nTripCoolDown=x\n');

test('a settings file opened in the panel is read as check-settings reads it', async () => {
  await markBusy();
  const input = await page.$('[data-test=settings-file]');
  await input.uploadFile(tuned);
  await page.waitForSelector('[data-test=check-report][data-kind=read]');
  await settledIn();
  assert.equal(await page.$eval('[data-test=check-text]', (n) => n.textContent), sim(['check-settings', 'tuned.ini'], path.dirname(tuned)).out);
  assert.equal(await page.$eval('#setting-TripChance', (n) => n.value), '70');
  assert.equal((await shown()).run.report.settings.values.TripChance, 70);
});

test('Save writes the Thornbrake.ini check-settings --write-commented writes for the file opened', async () => {
  await page.click('[data-test=save-settings]');
  const saved = path.join(downloads, 'Thornbrake.ini');
  for (let waited = 0; !existsSync(saved) && waited < 10000; waited += 100) await new Promise((r) => setTimeout(r, 100));
  const dir = path.dirname(tuned);
  assert.equal(sim(['check-settings', 'tuned.ini', '--write-commented', 'commented.ini'], dir).status, 0);
  assert.equal(readFileSync(saved, 'utf8'), readFileSync(path.join(dir, 'commented.ini'), 'utf8'));
});
