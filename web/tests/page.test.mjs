// The page as a player uses it, from file:// in headless Chromium, held to
// what the command line says about the same inputs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  launch, openPage, settled, change, last, sim, simJson, scratch, writeScratch, scenariosDir, printedRows, figuresOf,
  scenarioFolder,
} from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

function assertOnlyLocalRequests(page) {
  const outside = page.requests.filter((url) => !/^(file|data|blob):/.test(url));
  assert.deepEqual(outside, [], 'the page asked for something outside itself');
  assert.deepEqual(page.errors, [], 'the page threw');
}

test('one run: every figure on screen as the command line prints it, the seed exactly, nothing requested from outside', async () => {
  // Seed 8 gives 34.15 s held by waits, which is 34.1499... in binary and
  // prints as 34.1; the last seed is beyond what a JavaScript number holds.
  for (const seed of ['1', '8', '9223372036854775807']) {
    const page = await openPage(browser, `#seed=${seed}`);
    const native = sim(['run', 'default.toml', '--seed', seed]);
    const nativeJson = simJson(['run', 'default.toml', '--seed', seed]);
    const { run } = await last(page);
    assert.deepEqual(run.report.summary, nativeJson.summary, `seed ${seed}`);
    const figures = await figuresOf(page);
    const printed = printedRows(native.out.slice(native.out.indexOf('\nSummary')), figures);
    // Every figure under For modders, by the label the terminal prints; the
    // death as its sentence.
    const onScreen = await page.$$eval('[data-test=all-figures] tr[data-key]', (rows) =>
      rows.map((r) => [r.dataset.key, r.querySelector('.modders-label').textContent, r.querySelector('td.value').textContent]));
    assert.deepEqual(onScreen.map(([key]) => key), figures.map((f) => f.key));
    for (const [key, label, value] of onScreen) {
      if (key === 'died') assert.equal(value, nativeJson.summary.died ? value.match(/^You die at [\d.]+ s\.$/)?.[0] : 'You do not die.', `seed ${seed}`);
      else assert.deepEqual([value], printed[label], `seed ${seed}: ${label}`);
    }
    assert.equal(await page.locator('[data-test=timeline] li').count(), nativeJson.timeline.length);
    assert.match(await page.textContent('[data-test=status]'), new RegExp(`from seed ${seed} in`));
    assertOnlyLocalRequests(page);
    await page.close();
  }
});

test('a changed setting changes the result as the command line says it does', async () => {
  const page = await openPage(browser);
  const cases = [
    { key: 'CactusHealthDamageModifier', value: 4 },
    { key: 'CactusLethal', value: 1 },
    { key: 'TripChance', value: 90 },
    { key: 'CactusChollaEffect', value: 0 },
  ];
  const defaults = simJson(['run', 'default.toml']).summary;
  for (const { key, value } of cases) {
    await change(page, `#setting-${key}`, value);
    // Under its own section, as the page's report names it.
    const section = JSON.parse(await page.evaluate(() => JSON.stringify(window.thornbrakePreview.last.run.report.settings.read)))
      .find((r) => r.key === key).section;
    const text = `[${section}]\n${key}=${value}\n`;
    const file = writeScratch('changed.ini', text);
    const native = simJson(['run', 'default.toml', '--settings', file]);
    const { run } = await last(page);
    assert.equal(run.report.settings.values[key], value);
    assert.deepEqual(run.report.summary, native.summary, `${key}=${value}`);
    assert.notDeepEqual(native.summary, defaults, `${key}=${value} should change the default scenario`);
    await change(page, `#setting-${key}`, run.report.settings.read.find((r) => r.key === key).default);
  }
  await page.close();
});

test('a hostile settings file is read as check-settings reads it', async () => {
  const dir = scratch();
  const hostile = '\ufeff; hostile\r\n[player_cactus_effect]\r\nCactusHealthDamageModifier = "0x7fffffff"\r\n' +
    'CactusHealthDamageModifier=3\r\n  CactusStaminaDamageModifier=-1 ; inline\n[PLAYER_CACTUS_EFFECT]\nCactusDeadEyeDamageModifier=9\n' +
    'CactusLethal=2\n[BUSH_EFFECT\nTripChance=4294967297\n[BUSH_EFFECT]\nTripChance=42A\nTripCooldown\nToggleBushInMission=\n' +
    'CactusChollaEfect=0\n\x1a';
  const file = path.join(dir, 'hostile.ini');
  writeFileSync(file, hostile);
  const native = sim(['check-settings', 'hostile.ini'], dir);
  const page = await openPage(browser);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.setInputFiles('[data-test=settings-file]', file);
  await settled(page);
  assert.equal(await page.textContent('[data-test=check-text]'), native.out);
  // The controls now hold the values the plugin reads, and the run uses them.
  const { run } = await last(page);
  const nativeRun = simJson(['run', path.join(scenariosDir, 'default.toml'), '--settings', 'hostile.ini'], dir);
  assert.deepEqual(run.report.settings.values, nativeRun.settings.values);
  assert.deepEqual(run.report.summary, nativeRun.summary);
  assert.equal(await page.inputValue('#setting-CactusHealthDamageModifier'), String(nativeRun.settings.values.CactusHealthDamageModifier));
  assert.match(await page.textContent('[data-test=check-report]'), /warning/);
  await page.close();
});

test('a scenario the command line refuses is refused with its message, and nothing else changes', async () => {
  const text = readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8');
  const latin1 = Buffer.from(text.replace('name = "Desert walk and ride"', 'name = "D\u00e9sert walk and ride"'), 'latin1');
  const located = (shown, native, name) => {
    const [, line, column, message] = native.err.match(new RegExp(`${name.replace('.', '\\.')}:(\\d+):(\\d+): (.*)`));
    assert.match(shown, new RegExp(`${name}, line ${line}, column ${column}: `));
    assert.ok(shown.includes(message), `${shown}\nvs\n${native.err}`);
  };
  const cases = [
    { name: 'broken.toml', bytes: text.replace('speed = 1.0', 'speed = "slow"'), expect: located },
    // Read as bytes: the module's reader, not the browser's decoder, judges the encoding.
    { name: 'latin1.toml', bytes: latin1, expect: located },
    ...['Thornbrake.ini', 'tuned.ini'].map((name) => ({
      name,
      bytes: readFileSync(path.join(scenariosDir, 'Thornbrake.ini')),
      expect: (shown, native) => {
        assert.match(native.err, /this is a settings file, not a scenario/);
        assert.ok(shown.startsWith(`${name} is a settings file, not a scenario (a .toml file): open it with Open Thornbrake.ini…`), shown);
        assert.doesNotMatch(shown, /scenario-|--settings/);
      },
    })),
  ];
  const page = await openPage(browser);
  const before = await last(page);
  for (const { name, bytes, expect } of cases) {
    const dir = scenarioFolder({ [name]: bytes });
    const native = sim(['run', name], dir);
    assert.equal(native.status, 2, name);
    await page.setInputFiles('[data-test=scenario-file]', path.join(dir, name));
    await page.waitForSelector('[data-test=scenario-error]:not([hidden])');
    await settled(page);
    expect(await page.textContent('[data-test=scenario-error] > div'), native, name);
    assert.equal(await page.inputValue('[data-test=scenario]'), 'default.toml', name);
    assert.deepEqual((await last(page)).run.report.summary, before.run.report.summary, name);
    await page.click('[data-test=scenario-error] button');
  }
  await page.close();
});

test('compare: A and B from the same seed, side by side as run --vs prints them', async () => {
  const page = await openPage(browser);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.click('button[data-view=compare]');
  await settled(page);
  await page.click('[data-set=b]');
  await change(page, '#setting-CactusHealthDamageModifier', 2);
  await change(page, '#setting-TripChance', 60);
  await change(page, '[data-test=seed]', 8);
  const b = writeScratch('b.ini', '[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=2\n[BUSH_EFFECT]\nTripChance=60\n');
  const args = ['run', 'default.toml', '--seed', '8', '--settings', 'Thornbrake.ini', '--vs', b];
  const native = simJson(args);
  const { compare } = await last(page);
  assert.deepEqual(compare.difference_b_minus_a, native.difference_b_minus_a);
  assert.deepEqual(compare.b.summary, native.b.summary);
  const figures = await figuresOf(page);
  const printed = printedRows(sim(args).out, figures);
  // A, B and the difference's number; the death as each run's sentence.
  const onScreen = await page.$$eval('[data-test=comparison] tbody tr', (rows) => rows.map((r) => [r.dataset.key,
    [...r.querySelectorAll('td')].map((td) => (td.querySelector('.number') ?? td).textContent).filter((t) => t !== '')]));
  assert.deepEqual(onScreen.map(([key]) => key), figures.map((f) => f.key));
  for (const [key, cells] of onScreen) {
    const label = figures.find((f) => f.key === key).label;
    if (key === 'died') assert.deepEqual(cells, [compare.stories.a.death, compare.stories.b.death], label);
    else assert.deepEqual(cells, printed[label], label);
  }
  assert.ok(onScreen.some(([, cells]) => cells.length === 3), 'some figure differs');
  assert.match(await page.textContent('[data-test=status]'), /from seed 8,/);
  // Both runs' curves are drawn: each chart has a legend entry per run and series.
  assert.equal(await page.locator('[data-test=view-compare] [data-test=chart-character] .u-legend .u-series').count(), 7);
  await page.close();
});

test('the address fragment holds settings A and B, scenario, seed and view, and a link reopens the same view', async () => {
  const page = await openPage(browser);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.selectOption('[data-test=scenario]', 'cholla-linger.toml');
  await settled(page);
  await change(page, '[data-test=seed]', 7);
  await change(page, '#setting-CactusChollaEffectDuration', 3);
  await page.click('[data-set=b]');
  await change(page, '#setting-CactusLethal', 1);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.click('button[data-view=compare]');
  await settled(page);
  const url = page.url();
  const shown = await last(page);
  const again = await browser.newPage();
  await again.goto(url);
  await settled(again);
  assert.equal(again.url(), url);
  assert.equal(await again.inputValue('[data-test=scenario]'), 'cholla-linger.toml');
  assert.equal(await again.inputValue('[data-test=seed]'), '7');
  assert.equal(await again.inputValue('#setting-CactusChollaEffectDuration'), '3');
  assert.equal(await again.getAttribute('button[data-view=compare]', 'aria-selected'), 'true');
  const reopened = (await last(again)).compare;
  for (const part of ['a', 'b', 'difference_b_minus_a']) assert.deepEqual(reopened[part], shown.compare[part], part);
  assert.equal(shown.compare.b.settings.values.CactusLethal, 1);
  await page.close();
  await again.close();
});

test('an opened scenario travels in the link while it is small enough for one, and says so when it is not', async () => {
  const base = readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8');
  // Many single plants far off the route: a long file that still runs quickly.
  const plants = Array.from({ length: 900 }, (_, i) => `[[plant]]\nmodel = "cactus-1"\nat = [${500 + i}.0, 400.0]\n`).join('');
  const cases = [
    { name: 'small.toml', text: base.replace('name = "Desert walk and ride"', 'name = "Small one"'), travels: true },
    { name: 'large.toml', text: base.replace('name = "Desert walk and ride"', 'name = "Large one"') + plants, travels: false },
  ];
  for (const { name, text, travels } of cases) {
    assert.equal(Buffer.byteLength(text) <= 32 * 1024, travels, `${name} is ${Buffer.byteLength(text)} bytes`);
    const dir = scenarioFolder({ [name]: text });
    const page = await openPage(browser);
    await page.setInputFiles('[data-test=scenario-file]', path.join(dir, name));
    await page.waitForFunction((n) => window.thornbrakePreview.last.run?.report.scenario.file === n, name);
    await settled(page);
    const url = page.url();
    assert.equal(new URL(url).hash.includes('toml='), travels, name);
    assert.ok(url.length < 64 * 1024, `${name}: a link of ${url.length} characters`);
    assert.equal(await page.isVisible('[data-test=link-note]'), !travels, name);
    if (!travels) assert.match(await page.textContent('[data-test=link-note]'), /large\.toml \(\d+ KiB\) does not travel in the link/);
    const again = await browser.newPage();
    await again.goto(url);
    await settled(again);
    if (travels) {
      assert.equal((await last(again)).run.report.scenario.name, 'Small one');
      assert.equal(await again.isVisible('[data-test=scenario-error]'), false);
    } else {
      assert.match(await again.textContent('[data-test=scenario-error]'), /This link names large\.toml, which is not bundled with the page and did not travel in the link/);
      assert.equal((await last(again)).run.report.scenario.file, 'default.toml');
    }
    await page.close();
    await again.close();
  }
});
