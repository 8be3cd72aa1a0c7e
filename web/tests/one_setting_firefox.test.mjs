// One setting in Firefox ESR: a ready question runs its values on the pool
// and answers as thornbrake-sim tune does.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, pageUrl, scratch, sim, simJson } from './harness.mjs';

const browser = await launchFirefox(scratch());
after(async () => { await browser?.close(); });

test('a ready question in Firefox: the value and the sentence tune gives', async () => {
  const seeds = 6;
  const page = await browser.newPage();
  await page.goto(`${pageUrl}#view=one&scenario=bush-thicket.toml&one.mode=goal&one.goal=trip-every&one.number=2&one.to=30&one.step=10&one.seeds=${seeds}`);
  await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.state), { timeout: 120000 });
  const { one } = await page.evaluate(() => JSON.parse(JSON.stringify(window.thornbrakePreview.last)));
  assert.ok(one?.tune, await page.$eval('[data-test=status]', (n) => n.textContent));
  const args = ['tune', 'bush-thicket.toml', '--goal', 'trip-every=2', '--range', '0:30', '--runs', String(seeds), '--jobs', '1'];
  const native = simJson(args);
  assert.equal(one.tune.tune.value, native.value);
  assert.deepEqual(one.tune.tune.measured, native.measured);
  const says = sim(args).out.match(/^At [A-Za-z]+=-?\d+: (.*)\.$/m)[1];
  const shown = await page.$eval('[data-test=says]', (n) => n.textContent);
  assert.ok(shown.endsWith(`, ${says}.`), shown);
});
