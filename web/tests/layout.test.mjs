// The page at a phone's width, and for the keyboard and assistive
// technology: every box tied to its hints, tabs that name their panels and
// follow the arrow keys, timeline lines that are buttons, and words for the
// charts, the map and the histograms.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { launch, openPage, pageUrl, settled, writeScratch } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function phone(hash) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  await page.goto(pageUrl + hash);
  await settled(page, 120000);
  return page;
}

const pageWidth = (page) => page.evaluate(() => document.documentElement.scrollWidth);

test('at 390 px the page never scrolls sideways, whatever it shows', async () => {
  for (const hash of ['#view=run', '#view=compare&b=TripChance:60', '#view=stats&runs=20']) {
    const page = await phone(hash);
    assert.equal(await pageWidth(page), 390, hash);
    await page.context().close();
  }
  const files = [
    { name: 'binary.ini', bytes: randomBytes(64 * 1024) },
    { name: 'long-lines.ini', bytes: Buffer.from(`[BUSH_EFFECT]\nTripChance=70\n${'x'.repeat(600)}\n${'[' + 'y'.repeat(300)}\n`) },
  ];
  const page = await phone('');
  for (const { name, bytes } of files) {
    await page.setInputFiles('[data-test=settings-file]', writeScratch(name, bytes));
    await page.waitForFunction((n) => document.querySelector('[data-test=check-report]')?.textContent.includes(n), name);
    await page.click('[data-test=check-report] summary');
    assert.equal(await pageWidth(page), 390, name);
  }
  await page.context().close();
});

test('every setting box is described by its default, its meaning and its message', async () => {
  const page = await openPage(browser);
  const boxes = await page.$$eval('[data-test=settings] input[data-key]', (inputs) => inputs.map((input) => {
    const ids = input.getAttribute('aria-describedby').split(' ');
    return { key: input.dataset.key, found: ids.map((id) => document.getElementById(id) !== null), words: ids.map((id) => document.getElementById(id)?.textContent ?? '').join(' ') };
  }));
  assert.equal(boxes.length, 13);
  for (const { key, found, words } of boxes) {
    assert.ok(found.every(Boolean), key);
    assert.match(words, /^default (-?\d+|on|off) · /, key);
  }
  await page.fill('#setting-TripChance', 'abc');
  assert.match(await page.$eval('#setting-TripChance', (input) => input.getAttribute('aria-describedby').split(' ')
    .map((id) => document.getElementById(id).textContent).join(' ')), /a whole number from -2147483648 to 2147483647/);
  await page.close();
});

test('tabs name the panels they control, and the arrow keys move between them', async () => {
  const page = await openPage(browser);
  const tabs = await page.$$eval('[role=tab]', (nodes) => nodes.map((tab) => ({
    title: tab.textContent, panel: document.getElementById(tab.getAttribute('aria-controls'))?.getAttribute('role') ?? null,
  })));
  assert.equal(tabs.length, 6);
  for (const { title, panel } of tabs) assert.equal(panel, 'tabpanel', title);
  const chosen = () => page.$eval('.view-tabs [aria-selected=true]', (tab) => [tab.dataset.view, tab === document.activeElement, tab.tabIndex]);
  await page.focus('button[data-view=run]');
  const keys = [['ArrowRight', 'compare'], ['ArrowRight', 'stats'], ['ArrowRight', 'one'], ['ArrowRight', 'run'], ['End', 'one'], ['ArrowLeft', 'stats'], ['Home', 'run']];
  for (const [key, view] of keys) {
    await page.keyboard.press(key);
    assert.deepEqual(await chosen(), [view, true, 0], key);
    assert.equal(await page.isVisible(`#view-${view}`), true, key);
  }
  assert.equal(await page.$$eval('.view-tabs [role=tab]', (nodes) => nodes.filter((t) => t.tabIndex === 0).length), 1);
  await page.close();
});

test('a timeline line is a button with its words; charts, map and histograms have words too', async () => {
  const page = await openPage(browser, '#runs=20');
  const lines = await page.$$eval('[data-test=timeline] li', (items) => items.map((li) => {
    const focusable = li.querySelector('button');
    return { event: li.dataset.event, button: Boolean(focusable), name: focusable?.textContent ?? '', tabindex: li.getAttribute('tabindex') };
  }));
  assert.ok(lines.some((l) => l.button));
  for (const line of lines) {
    assert.equal(line.tabindex, null);
    if (line.button) assert.match(line.name, /^\d+\.\d\d s\S/, line.event);
  }
  await page.focus('[data-test=timeline] li[data-event=cactus_hit] button');
  await page.keyboard.press('Enter');
  assert.equal(await page.getAttribute('[data-test=timeline] li[data-event=cactus_hit] button', 'aria-pressed'), 'true');
  assert.match(await page.getAttribute('[data-test=view-run] [data-test=chart-character]', 'data-selected'), /cactus_hit$/);
  const charts = await page.$$eval('[data-test=view-run] .chart', (nodes) => nodes.map((n) => [n.getAttribute('role'),
    document.getElementById(n.getAttribute('aria-describedby'))?.textContent ?? '']));
  assert.match(charts[0][1], /^health 400 at the start, 129 at the end, lowest \d+ at [\d.]+ s; stamina/);
  assert.match(charts[1][1], /^horse health 200 at the start/);
  for (const [role] of charts) assert.equal(role, 'figure');
  assert.match(await page.getAttribute('[data-test=map]', 'aria-label'), /^Map of the route, \d+ m long, seen from above: \d+ cact/);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.click('button[data-view=stats]');
  await settled(page);
  const histograms = await page.$$eval('.histograms canvas', (nodes) => nodes.map((n) => [n.getAttribute('role'), n.getAttribute('aria-label')]));
  assert.ok(histograms.length > 0);
  for (const [role, label] of histograms) {
    assert.equal(role, 'img');
    assert.match(label, /: how many runs gave each value, from -?[\d.]+ to -?[\d.]+; the most, \d+ runs, between/);
  }
  await page.close();
});
