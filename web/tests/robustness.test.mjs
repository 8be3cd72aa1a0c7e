// The page is never stuck: Stop ends any run at once and keeps the last
// complete result, marked as such; saving and reading a file are answered
// during a run; runs over many seeds stopped part way carry on from there;
// a scenario beyond the input limits is refused with a sentence.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  launch, openPage, settled, last, writeScratch, manySeedsUnderWay, assertStatsOfDefault,
} from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const START = 'seed = 3\n[character]\nstart = [0.0, 0.0]\n';
// Inside the documented limits (10 hours of game time among 10,000 plants),
// and a long while of work for the page.
const LONG = `name = "Long walk"\nduration = 36000.0\n${START}[[route]]\nto = [100000.0, 0.0]\nspeed = 3.0\n` +
  '[[patch]]\ncount = 10000\nplants = "cactus"\nmin = [0.0, -20.0]\nmax = [100000.0, 20.0]\n';
// Far more plants than a scenario may hold.
const CROWDED = `name = "Too crowded"\nduration = 20.0\n${START}[[route]]\nto = [200.0, 0.0]\nspeed = 3.0\n` +
  Array.from({ length: 60 }, (_, i) => `[[patch]]\ncount = 100000\nplants = "bush"\nmin = [${i * 100}.0, -200.0]\nmax = [${i * 100 + 100}.0, 200.0]\n`).join('');

const stateOf = (page) => page.evaluate(() => document.body.dataset.state);

test('a long run: Save and opening a file are answered during it, and Stop ends it at once', async () => {
  const page = await openPage(browser);
  const before = await page.textContent('[data-test=summary]');
  await page.setInputFiles('[data-test=scenario-file]', writeScratch('long.toml', LONG));
  await page.waitForFunction(() => window.thornbrakePreview.requests.at(-1).type === 'run');
  await page.waitForTimeout(1500);
  assert.equal(await stateOf(page), 'busy');
  assert.equal(await page.isVisible('[data-test=stop]'), true);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), page.click('[data-test=save-settings]')]);
  assert.equal(download.suggestedFilename(), 'Thornbrake.ini');
  await page.click('[data-set=b]');
  await page.setInputFiles('[data-test=settings-file]', writeScratch('tuned.ini', '[BUSH_EFFECT]\nTripChance=70\n'));
  await page.waitForSelector('[data-test=check-report][data-kind=read]', { timeout: 10000 });
  assert.equal(await page.inputValue('#setting-TripChance'), '70');
  assert.equal(await stateOf(page), 'busy', 'set B is not what one run shows: the run goes on');
  const asked = Date.now();
  await page.click('[data-test=stop]');
  await page.waitForFunction(() => document.body.dataset.state === 'stopped', null, { timeout: 3000 });
  assert.ok(Date.now() - asked < 3000);
  assert.match(await page.textContent('[data-test=status]'), /^Stopped\. The result below is the last complete one, from before the last change\./);
  assert.equal(await page.getAttribute('[data-test=view-run]', 'data-stale'), 'stopped');
  assert.equal(await page.textContent('[data-test=summary]'), before);
  assert.equal(await page.isVisible('[data-test=run-again]'), true);
  // The page answers at once afterwards.
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.selectOption('[data-test=scenario]', 'lethal.toml');
  await settled(page);
  assert.equal((await last(page)).run.report.scenario.file, 'lethal.toml');
  assert.equal(await page.getAttribute('[data-test=view-run]', 'data-stale'), null);
  await page.close();
});

test('a long run no longer wanted is ended when the inputs change, not waited for', async () => {
  const page = await openPage(browser);
  await page.setInputFiles('[data-test=scenario-file]', writeScratch('long.toml', LONG));
  await page.waitForFunction(() => window.thornbrakePreview.requests.at(-1).type === 'run');
  await page.waitForTimeout(1500);
  await page.selectOption('[data-test=scenario]', 'lethal.toml');
  await page.waitForFunction(() => window.thornbrakePreview.last.run?.report.scenario.file === 'lethal.toml', null, { timeout: 15000 });
  assert.equal(await stateOf(page), 'done');
  await page.close();
});

test('runs over many seeds stopped part way keep what is done, and Run again carries on to the same statistics', async () => {
  const runs = 300;
  const page = await manySeedsUnderWay(browser, runs, 20);
  await page.click('[data-test=stop]');
  await page.waitForFunction(() => document.body.dataset.state === 'stopped', null, { timeout: 3000 });
  const [, done] = (await page.textContent('[data-test=status]')).match(/^Stopped after (\d+) of 300 runs\./);
  assert.equal(await page.evaluate(() => window.thornbrakePreview.client.pool.memory().workers), 0, 'every worker ended');
  assert.equal(await page.textContent('.progress-text'), `${done} of ${runs} runs`);
  await page.click('[data-test=run-again]');
  await page.waitForFunction(() => document.body.dataset.state === 'busy');
  assert.ok(Number(await page.getAttribute('[data-test=stats-progress]', 'value')) >= Number(done), 'carries on, not from zero');
  await settled(page, 120000);
  await assertStatsOfDefault(page, ['--runs', String(runs)]);
  await page.close();
});

test('a scenario beyond what a run may hold is refused with a sentence naming the limit, and the page carries on', async () => {
  const page = await openPage(browser);
  await page.setInputFiles('[data-test=scenario-file]', writeScratch('crowded.toml', CROWDED));
  await page.waitForFunction(() => !document.querySelector('[data-test=scenario-error]').hidden);
  const said = await page.textContent('[data-test=scenario-error]');
  assert.match(said, /crowded\.toml/);
  assert.match(said, /100,000 plants/);
  assert.doesNotMatch(said, /Abort|ASSERTIONS/);
  await page.selectOption('[data-test=scenario]', 'lethal.toml');
  await settled(page);
  assert.equal((await last(page)).run.report.scenario.file, 'lethal.toml');
  await page.close();
});
