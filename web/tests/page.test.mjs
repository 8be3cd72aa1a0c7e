// The page as a player uses it, from file:// in headless Chromium, held to
// what the command line says about the same inputs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  launch, openPage, settled, change, last, sim, simJson, scratch, writeScratch, formatLikeThePage, scenariosDir,
} from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const figureText = (page, key) => page.textContent(`[data-test=summary] [data-key=${key}] dd`);

function assertOnlyLocalRequests(page) {
  const outside = page.requests.filter((url) => !/^(file|data|blob):/.test(url));
  assert.deepEqual(outside, [], 'the page asked for something outside itself');
  assert.deepEqual(page.errors, [], 'the page threw');
}

test('the default scenario: the summary the command line prints, and nothing requested from outside', async () => {
  const page = await openPage(browser);
  const native = simJson(['run', 'default.toml']);
  const { run } = await last(page);
  assert.deepEqual(run.report.summary, native.summary);
  // What is on screen is that summary.
  assert.equal(await figureText(page, 'health_lost'), formatLikeThePage(native.summary.health_lost, 0));
  assert.equal(await figureText(page, 'pain_cries'), formatLikeThePage(native.summary.pain_cries, 0));
  assert.equal(await page.locator('[data-test=timeline] li').count(), native.timeline.length);
  assert.match(await page.textContent('[data-test=status]'), /from seed 1/);
  assertOnlyLocalRequests(page);
  await page.close();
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

test('a bad scenario shows its line and column as the command line does, and nothing else changes', async () => {
  const text = readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8').replace('speed = 1.0', 'speed = "slow"');
  // Beside the settings file it names, as in the scenarios folder.
  const dir = scratch();
  const file = path.join(dir, 'broken.toml');
  writeFileSync(file, text);
  copyFileSync(path.join(scenariosDir, 'Thornbrake.ini'), path.join(dir, 'Thornbrake.ini'));
  const native = sim(['run', 'broken.toml'], dir);
  assert.equal(native.status, 2);
  const [, line, column] = native.err.match(/broken\.toml:(\d+):(\d+):/);
  const page = await openPage(browser);
  const before = await last(page);
  await page.setInputFiles('[data-test=scenario-file]', file);
  await page.waitForSelector('[data-test=scenario-error]:not([hidden])');
  const shown = await page.textContent('[data-test=scenario-error]');
  assert.match(shown, new RegExp(`line ${line}, column ${column}`));
  assert.ok(shown.includes(native.err.trim().split(': ').slice(1).join(': ')), `${shown}\nvs\n${native.err}`);
  assert.equal(await page.inputValue('[data-test=scenario]'), 'default.toml');
  assert.deepEqual((await last(page)).run.report.summary, before.run.report.summary);
  await page.close();
});

test('compare: A and B from the same seed, side by side with the differences run --vs gives', async () => {
  const page = await openPage(browser);
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.click('button[data-view=compare]');
  await settled(page);
  await page.click('[data-set=b]');
  await change(page, '#setting-CactusHealthDamageModifier', 2);
  await change(page, '#setting-TripChance', 60);
  const b = writeScratch('b.ini', '[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=2\n[BUSH_EFFECT]\nTripChance=60\n');
  const native = simJson(['run', 'default.toml', '--settings', 'Thornbrake.ini', '--vs', b]);
  const { compare } = await last(page);
  assert.deepEqual(compare.difference_b_minus_a, native.difference_b_minus_a);
  assert.deepEqual(compare.b.summary, native.b.summary);
  const row = page.locator('[data-test=comparison] tr[data-key=health_lost] td');
  assert.equal(await row.nth(0).textContent(), formatLikeThePage(native.a.summary.health_lost, 0));
  assert.equal(await row.nth(1).textContent(), formatLikeThePage(native.b.summary.health_lost, 0));
  assert.ok(native.difference_b_minus_a.health_lost > 0);
  assert.equal(await row.nth(2).textContent(), '+' + formatLikeThePage(native.difference_b_minus_a.health_lost, 0));
  // Both runs' curves are drawn: each chart has a legend entry per run and series.
  assert.equal(await page.locator('[data-test=view-compare] [data-test=chart-character] .u-legend .u-series').count(), 7);
  await page.close();
});

test('many seeds: the statistics stats computes, with progress and a histogram per varying figure', async () => {
  const page = await openPage(browser, '#view=stats&scenario=bush-thicket.toml&runs=40');
  const native = simJson(['stats', 'bush-thicket.toml', '--runs', '40', '--jobs', '1']);
  const { stats } = await last(page);
  for (const [key, spread] of Object.entries(native.figures)) assert.deepEqual(stats.spreads[key], spread, key);
  assert.equal(await page.getAttribute('[data-test=stats-progress]', 'value'), '40');
  const varying = Object.entries(native.figures).filter(([, s]) => s.max > s.min).map(([k]) => k).sort();
  const drawn = await page.$$eval('.histograms figure', (nodes) => nodes.map((n) => n.dataset.key).sort());
  assert.deepEqual(drawn, varying);
  assert.ok(varying.length > 0);
  await page.close();
});

test('saving the settings writes a commented Thornbrake.ini that reopens as the same values', async () => {
  const page = await openPage(browser);
  await change(page, '#setting-TripCooldown', -7);
  await change(page, '#setting-CactusHorseLethal', 1);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-test=save-settings]')]);
  assert.equal(download.suggestedFilename(), 'Thornbrake.ini');
  const dir = scratch();
  const saved = path.join(dir, 'Thornbrake.ini');
  await download.saveAs(saved);
  const text = readFileSync(saved, 'utf8');
  assert.match(text, /^;/, 'the file starts with its comments');
  const check = sim(['check-settings', 'Thornbrake.ini'], dir);
  assert.match(check.out, /TripCooldown\s+-7\s+line \d+/);
  // Only the warning a negative cool-down always gets.
  assert.match(check.out, /warning: 'TripCooldown' is negative \(-7\)/);
  assert.match(check.out, /^1 warning\.$/m);
  // Reopened in a fresh page, it gives the same values and the same run.
  const fresh = await openPage(browser);
  await fresh.evaluate(() => { document.body.dataset.state = 'busy'; });
  await fresh.setInputFiles('[data-test=settings-file]', saved);
  await settled(fresh);
  assert.equal(await fresh.inputValue('#setting-TripCooldown'), '-7');
  assert.equal(await fresh.inputValue('#setting-CactusHorseLethal'), '1');
  assert.deepEqual((await last(fresh)).run.report.summary, (await last(page)).run.report.summary);
  await page.close();
  await fresh.close();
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
