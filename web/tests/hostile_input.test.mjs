// Bad input never breaks the page: each gets a clear message or a result,
// and the page keeps working afterwards.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage, settled, change, last, scratch, sim } from './harness.mjs';

let browser;
let page;
before(async () => {
  browser = await launch();
  page = await openPage(browser);
});
after(async () => { await browser?.close(); });

async function stillWorks() {
  await change(page, '#setting-TripChance', 16);
  assert.ok((await last(page)).run, 'the page runs again after bad input');
  await change(page, '#setting-TripChance', 15);
}

async function openSettings(name, bytes) {
  const file = path.join(scratch(), name);
  writeFileSync(file, bytes);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.setInputFiles('[data-test=settings-file]', file);
  return file;
}

test('settings files: empty and binary ones are read as check-settings reads them', async () => {
  const cases = [
    { name: 'empty.ini', bytes: Buffer.alloc(0) },
    { name: 'binary.ini', bytes: randomBytes(64 * 1024) },
    { name: 'utf16.ini', bytes: Buffer.from('\ufeff[BUSH_EFFECT]\r\nTripChance=70\r\n', 'utf16le') },
    { name: 'nul.ini', bytes: Buffer.from('[BUSH_EFFECT]\nTripChance=7\0 0\n') },
  ];
  for (const { name, bytes } of cases) {
    const file = await openSettings(name, bytes);
    await settled(page);
    const native = sim(['check-settings', name], path.dirname(file));
    assert.equal(await page.textContent('[data-test=check-text]'), native.out, name);
    // The report is words: no stray placeholder of a missing part.
    assert.doesNotMatch(await page.textContent('[data-test=check-report]'), /null|undefined/, name);
  }
  await stillWorks();
});

test('a settings file past the limit gets the command line\'s words and changes nothing', async () => {
  const before = (await last(page)).run.report.settings.values;
  // Just past the limit, and far past it (refused before it is read in).
  for (const size of [(1 << 20) + 1, 17 * 1024 * 1024]) {
    const file = await openSettings('huge.ini', Buffer.alloc(size, 'x'));
    const native = sim(['check-settings', 'huge.ini'], path.dirname(file));
    assert.equal(native.status, 2);
    const limit = native.err.trim().match(/; (a settings file is read up to .*)$/)[1];
    await page.waitForFunction((l) => (document.querySelector('[data-test=check-report]')?.textContent ?? '').includes(l), limit);
    assert.match(await page.textContent('[data-test=check-report]'), /^huge\.ini (is|is more than) \d+(\.\d)? MiB; a settings file is read up to 1 MiB\./);
    assert.deepEqual((await last(page)).run.report.settings.values, before);
  }
  await stillWorks();
});

test('every setting at each 32-bit extreme gives a result', async () => {
  const { sections } = await page.evaluate(async () => (await window.thornbrakePreview.client.request('init')).table);
  for (const value of [-2147483648, 2147483647]) {
    // The switches take such a number only from a file; the boxes are typed in too.
    await openSettings('extreme.ini', sections.map((s) => `[${s.name}]\n${s.keys.map((k) => `${k.key}=${value}\n`).join('')}`).join(''));
    await settled(page);
    for (const section of sections) {
      for (const { key, kind } of section.keys) if (kind !== 'switch') await change(page, `#setting-${key}`, value);
    }
    const shown = await last(page);
    assert.ok(shown.run || shown.error, `all settings at ${value}`);
    if (shown.run) {
      for (const section of sections) for (const { key } of section.keys) assert.equal(shown.run.report.settings.values[key], value, key);
    } else {
      assert.match(shown.error, /\w/);
    }
  }
  // Beyond 32 bits the control refuses the value instead of running.
  await page.fill('#setting-TripChance', '2147483648');
  assert.match(await page.textContent('#setting-TripChance ~ .field-error'), /whole number/);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.click('[data-test=reset-settings]');
  await settled(page);
});

test('a scenario of 100,000 plants gives a result', async () => {
  const text = 'name = "Crowded"\nduration = 20.0\nseed = 3\n[character]\nstart = [0.0, 0.0]\n' +
    '[[route]]\nto = [200.0, 0.0]\nspeed = 3.0\n' +
    '[[patch]]\ncount = 100000\nplants = "bush"\nmin = [0.0, -200.0]\nmax = [400.0, 200.0]\n';
  const file = path.join(scratch(), 'crowded.toml');
  writeFileSync(file, text);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.setInputFiles('[data-test=scenario-file]', file);
  await settled(page, 120000);
  const shown = await last(page);
  assert.ok(shown.run, shown.error);
  assert.equal(shown.run.report.map.plants.length, 100000);
  assert.match(await page.textContent('[data-test=scenario] option:checked'), /\(crowded\.toml, opened\)$/);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.selectOption('[data-test=scenario]', 'default.toml');
  await settled(page);
});

test('empty, binary and huge scenario files get a clear message', async () => {
  const cases = [
    { name: 'binary.toml', bytes: randomBytes(4096), message: /binary\.toml/ },
    // Past the limit (read in and refused by the reader), and far past it
    // (refused before it is read in): the command line's words.
    { name: 'huge.toml', bytes: Buffer.alloc((8 << 20) + 1, ' '), message: /^huge\.toml (is|is more than) 8(\.0)? MiB; a scenario file is read up to 8 MiB/ },
    { name: 'huge.toml', bytes: Buffer.alloc(33 * 1024 * 1024, ' '), message: /^huge\.toml is 33\.0 MiB; a scenario file is read up to 8 MiB\. Nothing was changed\./ },
  ];
  for (const { name, bytes, message } of cases) {
    const file = path.join(scratch(), name);
    writeFileSync(file, bytes);
    await page.setInputFiles('[data-test=scenario-file]', file);
    await page.waitForSelector('[data-test=scenario-error]:not([hidden])');
    assert.match(await page.textContent('[data-test=scenario-error]'), message, name);
    await page.click('[data-test=scenario-error] button');
  }
  await stillWorks();
});
