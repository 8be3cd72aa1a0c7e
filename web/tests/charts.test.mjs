// The charts and the timeline: the health limits drawn where they hold, a
// picked reaction marked until the next result, both runs' shading in a
// comparison, and a timeline that reads as lines of text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, settled, change, last, pageUrl } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const CHARACTER = 'at or below 136, cactus damage stops unless lethal';
const HORSE = 'at or below 65, cactus damage stops unless lethal';

test('each health limit is drawn only where the plugin read its lethal switch as 0', async () => {
  const cases = [
    { hash: '#view=run', character: CHARACTER, horse: HORSE },
    { hash: '#view=run&a=CactusLethal:1', character: null, horse: HORSE },
    { hash: '#view=run&a=CactusHorseLethal:-3', character: CHARACTER, horse: null },
    // The scenario's [overrides] set CactusLethal to 1 whatever set A says.
    { hash: '#view=run&scenario=lethal.toml', character: null, horse: HORSE },
    { hash: '#view=compare&b=CactusLethal:1,CactusHorseLethal:1', character: `${CHARACTER} (A only)`, horse: `${HORSE} (A only)` },
    { hash: '#view=compare&a=CactusHorseLethal:1', character: CHARACTER, horse: `${HORSE} (B only)` },
  ];
  const page = await openPage(browser);
  for (const { hash, character, horse } of cases) {
    // A fresh load each time: a changed fragment alone would not reload the page.
    await page.goto('about:blank');
    await page.goto(pageUrl + hash);
    await settled(page);
    const view = new URLSearchParams(hash.slice(1)).get('view');
    const limits = await page.$$eval(`[data-test=view-${view}] .chart`, (charts) => charts.map((c) => c.dataset.limit ?? null));
    assert.deepEqual(limits, [character, horse], hash);
  }
  await page.close();
});

test('a picked reaction is marked on the charts until the next result', async () => {
  for (const view of ['run', 'compare']) {
    const page = await openPage(browser, `#view=${view}`);
    const marks = () => page.$$eval(`[data-test=view-${view}] .chart`, (charts) => charts.map((c) => c.dataset.selected ?? null));
    await page.click(`[data-test=view-${view}] [data-test=timeline] li[data-event=cactus_hit]`);
    const picked = await marks();
    assert.equal(picked.length, 2, view);
    for (const mark of picked) assert.match(mark ?? '', /^A [\d.]+ cactus_hit$/, view);
    await change(page, '#setting-CactusLethal', 1);
    assert.deepEqual(await marks(), [null, null], view);
    assert.equal(await page.locator(`[data-test=view-${view}] [data-test=timeline] li.selected`).count(), 0, view);
    await page.close();
  }
});

test('a comparison shades both runs\u2019 missions and riding, and says whose is whose when they differ', async () => {
  const cases = [
    { b: 'TripChance:60', shading: 'shared' },
    // B dies on the walk and never mounts.
    { b: 'CactusLethal:1,CactusHealthDamageModifier:50', shading: 'split' },
  ];
  for (const { b, shading } of cases) {
    const page = await openPage(browser, `#view=compare&b=${b}`);
    const { compare } = await last(page);
    const mounted = (report) => report.curves.mounted.some(Boolean);
    assert.equal(mounted(compare.a) !== mounted(compare.b), shading === 'split', b);
    assert.equal(await page.getAttribute('[data-test=view-compare] .charts', 'data-shading'), shading, b);
    const key = await page.textContent('[data-test=view-compare] .chart-key');
    assert.equal(/A\u2019s in the upper half of each chart, B\u2019s in the lower/.test(key), shading === 'split', key);
    await page.close();
  }
});

test('the timeline of a comparison reads as lines: time, run, then the text across the card', async () => {
  const page = await openPage(browser, '#view=compare&b=TripChance:60');
  const rows = await page.$$eval('[data-test=view-compare] [data-test=timeline] li', (items) => items.slice(0, 20).map((li) => {
    const box = (selector) => li.querySelector(selector).getBoundingClientRect();
    return { list: li.parentElement.clientWidth, time: box('.time'), tag: box('.run-tag'), text: box('.text') };
  }));
  assert.ok(rows.length > 0);
  for (const { list, time, tag, text } of rows) {
    assert.ok(text.width > list * 0.7, `the text is ${text.width} px of a ${list} px list`);
    assert.ok(Math.abs(text.top - time.top) < 4 && Math.abs(tag.top - time.top) < 4, 'time, run and text on one line');
    assert.ok(time.right <= tag.left && tag.right <= text.left, 'time, then run, then text');
  }
  await page.close();
});
