// The first view as a player meets it, without a click: what the settings do
// next to the defaults (held to check-settings --json), the run's story with
// the death and its time, the few figures a player asks about with their
// explanations, the on/off settings as switches, and B compared with A
// coloured by what is better for the player.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage, settled, last, sim, simJson, scratch, scenariosDir } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The effect lines the card shows, in order: text and marks.
function shownLines(page, set = 'a') {
  return page.$$eval(`[data-test=effects-${set}] [data-test=effect-lines] li`, (items) => items.map((li) => ({
    key: li.dataset.key, text: li.querySelector('.effect-text').textContent,
    changed: li.classList.contains('changed'), warning: li.classList.contains('warning'),
  })));
}

// What check-settings --json says the file does, changed lines first.
function nativeLines(file, cwd) {
  const { effects } = simJson(['check-settings', file], cwd);
  const lines = effects.lines.map(({ key, text, changed, warning }) => ({ key, text, changed, warning }));
  return [...lines.filter((l) => l.changed), ...lines.filter((l) => !l.changed)];
}

async function openSettings(page, file) {
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.setInputFiles('[data-test=settings-file]', file);
  await settled(page);
}

test('the first view says what the settings do as check-settings does, changed lines first, warnings marked', async () => {
  const page = await openPage(browser);
  // The defaults, before any click: a cactus at a walk or run costs 30-45 health, in the first screen.
  const defaults = await shownLines(page);
  assert.deepEqual(defaults, nativeLines('Thornbrake.ini', scenariosDir));
  const cactus = page.locator('[data-test=effects-a] li[data-key=cactus_fast]');
  assert.match(await cactus.textContent(), /30-45 health/);
  assert.ok((await cactus.boundingBox()).y < 900, 'in the first screen at 1440x900');
  assert.match(await page.textContent('[data-test=effects-a] h3'), /^Your settings next to the defaults$/);

  const cases = [
    { name: 'harsh.ini', text: '[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=5\n[HORSE_CACTUS_EFFECT]\nCactusHorseHealthDamageModifier=3\n',
      changes: true, expect: { cactus_fast: /^A cactus at a walk or run: 150-225 health, .*\(default 30-45 health/ } },
    // A switch written 2 is on, as its default 1 is: nothing reads differently.
    { name: 'switch-two.ini', text: '[PLAYER_CACTUS_EFFECT]\nCactusChollaEffect=2\n', changes: false,
      expect: { lingering: /hurts 30 times after the last contact/ } },
    { name: 'trips.ini', text: '[BUSH_EFFECT]\nTripChance=3\nTripCooldown=1000000\n', changes: true, expect: { trip_holds: /11\.6 days/ } },
  ];
  for (const { name, text, changes, expect } of cases) {
    const dir = scratch();
    const file = path.join(dir, name);
    writeFileSync(file, text);
    await openSettings(page, file);
    const native = nativeLines(name, dir);
    assert.deepEqual(await shownLines(page), native, name);
    assert.equal(native.some((l) => l.changed), changes, `${name} changes something`);
    for (const [key, pattern] of Object.entries(expect)) {
      assert.match(await page.textContent(`[data-test=effects-a] li[data-key=${key}]`), pattern, `${name} ${key}`);
    }
    const warnings = await page.locator('[data-test=effects-a] li.warning .warning-mark').count();
    assert.equal(warnings, native.filter((l) => l.warning).length, `${name}: each warning marked`);
  }
  await page.close();
});

test('what the settings do follows the boxes while a long run is still on its way', async () => {
  const page = await openPage(browser);
  await page.setInputFiles('[data-test=scenario-file]', {
    name: 'long-walk.toml', mimeType: 'text/plain',
    // Ten hours of game time among 10,000 plants: many seconds of work for the page.
    buffer: Buffer.from('name = "Long walk"\nduration = 36000.0\nseed = 3\n[character]\nstart = [0.0, 0.0]\n' +
      '[[route]]\nto = [100000.0, 0.0]\nspeed = 3.0\n' +
      '[[patch]]\ncount = 10000\nplants = "cactus"\nmin = [0.0, -20.0]\nmax = [100000.0, 20.0]\n'),
  });
  await page.waitForFunction(() => window.thornbrakePreview.requests.at(-1)?.type === 'run');
  await page.fill('#setting-CactusHealthDamageModifier', '5');
  await page.waitForFunction(() => /150-225 health/.test(document.querySelector('[data-test=effects-a] li[data-key=cactus_fast]')?.textContent));
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'busy', 'the run is still going');
  await page.click('[data-test=stop]');
  await page.close();
});

// "You die at 7.3 s": a time below a minute, in whole or tenth seconds.
const atTime = (t) => `${Number.isInteger(t) ? t : t.toFixed(1)} s`;

test('the story tells the run in sentences, and a death with its time, in the story and the figures', async () => {
  const cases = [
    { scenario: 'lethal.toml', died: true, fixes: 'CactusLethal=1', starts: 150 },
    { scenario: 'default.toml', died: false, fixes: null, starts: null },
  ];
  for (const { scenario, died, fixes, starts } of cases) {
    const page = await openPage(browser, `#scenario=${scenario}`);
    const native = simJson(['run', scenario]);
    assert.equal(native.summary.died, died ? 1 : 0, scenario);
    const death = native.world_events.find((e) => e.event === 'died');
    const sentence = died ? `You die at ${atTime(death.t)}.` : 'You do not die.';
    if (died) assert.ok(death.t < 60, 'the test words times below a minute');
    const story = await page.textContent('[data-test=summary] [data-test=story]');
    assert.ok(story.includes(sentence), `${scenario}: ${story}`);
    assert.match(story, new RegExp(`^Over this ${native.scenario.seconds}-second walk( and ride)? you lose ${native.summary.health_lost} health`), scenario);
    // The full bar is named, and a start below it is told.
    const startText = starts === null ? '' : `; you start with ${starts}`;
    assert.ok(story.includes(`(${native.maxima.character.health})${startText}.`), `${scenario}: ${story}`);
    assert.equal(await page.textContent('[data-test=lead-figures] [data-key=died] dd'), sentence, scenario);
    // What the settings do counts in what the scenario fixes, and says so.
    const effects = await page.textContent('[data-test=effects-a]');
    if (fixes) assert.ok(effects.includes(`With ${fixes}, which this scenario fixes.`), scenario);
    else assert.doesNotMatch(effects, /which this scenario fixes/, scenario);
    assert.doesNotMatch(await page.innerText('[data-test=summary]'), /1 = yes|passes/, `${scenario}: no simulator words at first glance`);
    await page.close();
  }
});

test('the first glance shows four figures; each figure\u2019s plain name explains itself on hover and on keyboard focus', async () => {
  const page = await openPage(browser);
  const { figures } = (await page.evaluate(async () => (await window.thornbrakePreview.client.request('init')).bundled));
  const lead = await page.$$eval('[data-test=lead-figures] [data-key]', (nodes) => nodes.map((n) => n.dataset.key));
  assert.deepEqual(lead, ['health_lost', 'trips', 'died', 'horse_health_lost']);
  assert.equal(await page.isVisible('[data-test=all-figures] table'), false, 'the rest wait behind For modders');
  for (const key of lead) {
    const figure = figures.find((f) => f.key === key);
    const term = page.locator(`[data-test=lead-figures] [data-key=${key}] .term`);
    assert.equal(await term.textContent(), figure.plain);
    const tip = page.locator(`#${await term.getAttribute('aria-describedby')}`);
    assert.equal(await tip.getAttribute('role'), 'tooltip');
    assert.equal(await tip.textContent(), figure.explain);
    assert.equal(await tip.isVisible(), false, key);
    await term.hover();
    assert.equal(await tip.isVisible(), true, `${key} on hover`);
    await page.mouse.move(0, 0);
    await term.focus();
    assert.equal(await tip.isVisible(), true, `${key} on focus`);
    await term.blur();
  }
  // Under For modders, every figure with the words the terminal uses.
  await page.click('[data-test=all-figures] summary');
  const rows = await page.$$eval('[data-test=all-figures] tr[data-key]', (trs) => trs.map((tr) => [tr.dataset.key, tr.querySelector('.modders-label').textContent]));
  assert.deepEqual(rows, figures.map((f) => [f.key, f.label]));
  await page.close();
});

test('on/off settings are switches; a 2 read from a file stays 2, said so, until the switch is flipped', async () => {
  const dir = scratch();
  const file = path.join(dir, 'Thornbrake.ini');
  writeFileSync(file, '[PLAYER_CACTUS_EFFECT]\nCactusChollaEffect=2\n');
  const page = await openPage(browser);
  const box = page.locator('#setting-CactusChollaEffect');
  assert.equal(await box.getAttribute('type'), 'checkbox');
  assert.equal(await box.getAttribute('role'), 'switch');
  assert.equal(await page.locator('[data-test=settings] input[role=switch]').count(), 5);
  await openSettings(page, file);
  assert.equal(await box.isChecked(), true);
  assert.match(await page.textContent('#setting-CactusChollaEffect-error'), /^2 in your file: on\./);
  assert.equal((await last(page)).run.report.settings.values.CactusChollaEffect, 2);
  const saved = async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-test=save-settings]')]);
    const out = path.join(scratch(), 'saved.ini');
    await download.saveAs(out);
    return readFileSync(out, 'utf8');
  };
  const written = sim(['check-settings', 'Thornbrake.ini', '--write-commented', 'commented.ini'], dir);
  assert.equal(written.status, 0, written.err);
  assert.equal(await saved(), readFileSync(path.join(dir, 'commented.ini'), 'utf8'), 'Save writes the 2 back');
  // Flipped off, then on: 0, then 1, and the runs use them.
  for (const [want, value] of [[false, 0], [true, 1]]) {
    await page.evaluate(() => { document.body.dataset.state = 'busy'; });
    await box.focus();
    await page.keyboard.press('Space');
    await settled(page);
    assert.equal(await box.isChecked(), want);
    assert.equal(await page.textContent('#setting-CactusChollaEffect-error'), '');
    assert.equal((await last(page)).run.report.settings.values.CactusChollaEffect, value);
    assert.match(await saved(), new RegExp(`^CactusChollaEffect=${value}$`, 'm'));
  }
  await page.close();
});

// Which way each of these is good for a player, whatever the page thinks.
const BETTER = { health_lost: 'lower', final_health: 'higher', trips: 'lower', horse_health_lost: 'lower', died: 'lower',
  trip_evaluations: null, held_seconds: null, missed_contacts: null };

test('B compared with A is coloured by what is better for the player, and says what the colours mean', async () => {
  for (const b of ['CactusHealthDamageModifier:3', 'CactusHealthDamageModifier:0,TripChance:0', 'TripChance:60,CactusLethal:1']) {
    const page = await openPage(browser, `#view=compare&b=${b}`);
    assert.equal(await page.textContent('[data-test=comparison] thead th:last-child'), 'B compared with A');
    assert.match(await page.textContent('[data-test=comparison-legend]'), /Green.*better.*Red.*worse.*Uncoloured/);
    const { difference_b_minus_a: difference } = (await last(page)).compare;
    let judged = 0;
    for (const [key, better] of Object.entries(BETTER)) {
      const d = difference[key];
      const verdict = d === 0 ? 'neither' : !better ? 'neither' : (d < 0) === (better === 'lower') ? 'better' : 'worse';
      judged += verdict !== 'neither';
      const cell = page.locator(`[data-test=comparison] tr[data-key=${key}] td.difference`);
      assert.match(await cell.getAttribute('class'), new RegExp(`\\b${verdict}\\b`), `${b}: ${key} by ${d}`);
      if (verdict !== 'neither') assert.match(await cell.textContent(), new RegExp(verdict), `${b}: ${key} says it in words`);
    }
    assert.ok(judged > 0, `${b} makes something better or worse`);
    await page.close();
  }
});

test('the seed is explained at its box, and where Thornbrake.ini goes is said beside Save', async () => {
  const page = await openPage(browser);
  const hint = await page.$eval('[data-test=seed]', (input) => document.getElementById(input.getAttribute('aria-describedby')).textContent);
  assert.match(hint, /^Seed: the number that fixes every random roll of a run; the same seed gives the same run\./);
  assert.equal(await page.isVisible('[data-test=seed-hint]'), true);
  assert.match(await page.textContent('[data-test=where-note]'), /next to the game\u2019s executable.*scripts.*not read.*every default/);
  await page.close();
});
