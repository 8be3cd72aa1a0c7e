// Takes the screenshots of docs/images/ from the built page. Look at each
// before committing it.
//
//   node tools/screenshots.mjs
import path from 'node:path';
import { launch, pageUrl, repository } from '../tests/harness.mjs';

const out = path.join(repository, 'docs', 'images');
const browser = await launch();

async function shot(hash, file, act, viewport = { width: 1440, height: 900 }) {
  const page = await browser.newPage({ viewport });
  await page.goto(pageUrl + hash);
  await page.waitForFunction(() => document.body.dataset.state === 'done', null, { timeout: 120000 });
  if (act) await act(page);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, file) });
  await page.close();
}

await shot('', 'web-overview.png');
await shot('', 'web-run.png', (page) => page.click('[data-test=timeline] li:nth-child(5)'));
await shot('#view=compare&scenario=default.toml&b=CactusHealthDamageModifier:3,TripChance:60', 'web-compare.png',
  (page) => page.click('[data-set=b]'));
await shot('#view=stats&scenario=default.toml', 'web-stats.png',
  (page) => page.locator('.histograms').scrollIntoViewIfNeeded());
await shot('', 'web-settings-check.png', async (page) => {
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.setInputFiles('[data-test=settings-file]', {
    name: 'Thornbrake.ini',
    mimeType: 'text/plain',
    buffer: Buffer.from('[player_cactus_effect]\nCactusHealthDamageModifier = 3 ; harder\nCactusLethal=2\n' +
      '[BUSH_EFFECT]\nTripChance=0x28\nTripCoolDown=-1\n'),
  });
  await page.waitForFunction(() => document.body.dataset.state === 'done');
});
await shot('', 'web-phone.png', null, { width: 390, height: 844 });
// A run of 10 hours of game time among 10,000 plants, stopped: the result from before stays, marked.
await shot('', 'web-stopped.png', async (page) => {
  await page.setInputFiles('[data-test=scenario-file]', {
    name: 'long-walk.toml',
    mimeType: 'text/plain',
    buffer: Buffer.from('name = "Long walk"\nduration = 36000.0\nseed = 3\n[character]\nstart = [0.0, 0.0]\n' +
      '[[route]]\nto = [100000.0, 0.0]\nspeed = 3.0\n' +
      '[[patch]]\ncount = 10000\nplants = "cactus"\nmin = [0.0, -20.0]\nmax = [100000.0, 20.0]\n'),
  });
  await page.waitForFunction(() => window.thornbrakePreview.requests.at(-1).type === 'run');
  await page.waitForTimeout(3000);
  await page.click('[data-test=stop]');
  await page.waitForFunction(() => document.body.dataset.state === 'stopped');
});
// One setting: trips per minute over TripChance with a target, the value that
// meets it; the same at a phone's width; a heat map over two settings.
const oneSetting = '#view=one&scenario=bush-thicket.toml&one.target=1&one.to=60&one.step=3&one.seeds=20';
const toPicture = (page) => page.evaluate(() => document.querySelector('[data-test=one-picture]').scrollIntoView());
await shot(oneSetting, 'web-one-setting.png', toPicture);
await shot(oneSetting, 'web-one-setting-phone.png', (page) => page.locator('[data-test=one-picture] svg').scrollIntoViewIfNeeded(),
  { width: 390, height: 844 });
await shot('#view=one&scenario=default.toml&one.mode=map&one.setting=CactusHealthDamageModifier&one.from=0&one.to=10&one.step=2' +
  '&one.setting2=TripChance&one.from2=0&one.to2=60&one.step2=10&one.figure=health_lost&one.seeds=10', 'web-one-setting-map.png',
(page) => page.locator('[data-test=one-picture] svg').scrollIntoViewIfNeeded());
await browser.close();
