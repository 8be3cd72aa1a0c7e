// Many seeds in Firefox ESR: the pool's workers there share the module the
// page compiled once (a compiled module handed to a worker is a browser's
// own feature), and their merged runs give the statistics stats gives.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, pageUrl, scratch, simJson } from './harness.mjs';

const browser = await launchFirefox(scratch());
after(async () => { await browser?.close(); });

test('many seeds on the pool in Firefox: the statistics stats gives', async () => {
  const runs = 40;
  const page = await browser.newPage();
  await page.goto(`${pageUrl}#view=stats&runs=${runs}`);
  await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.state), { timeout: 120000 });
  const { stats } = await page.evaluate(() => JSON.parse(JSON.stringify(window.thornbrakePreview.last)));
  assert.ok(stats, await page.$eval('[data-test=status]', (n) => n.textContent));
  const native = simJson(['stats', 'default.toml', '--runs', String(runs), '--jobs', '1']);
  for (const [key, spread] of Object.entries(native.figures)) assert.deepEqual(stats.spreads[key], spread, key);
  assert.ok(await page.evaluate(() => window.thornbrakePreview.client.pool.memory().workers) >= 1);
});
