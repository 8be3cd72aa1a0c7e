// One setting: the curve and the heat map hold the numbers of
// thornbrake-sim sweep, the value found is the one thornbrake-sim tune
// finds (a figure over runs, an amount of the rules, a target out of reach,
// a limit, each ready question), a Stop keeps what was computed, "Use this
// value" is a step Undo and Back take back, and the view fits a phone.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, settled, last, sim, simJson, figuresOf, pageUrl } from './harness.mjs';
import { formatFixed } from '../src/format.js';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The page's address for a question of the view: `one` holds its fields.
function oneView(scenario, one) {
  const params = new URLSearchParams({ view: 'one', scenario });
  for (const [field, value] of Object.entries(one)) params.set(`one.${field}`, String(value));
  return `#${params}`;
}

const SEEDS = 6;

test('the curve and the heat map hold the numbers sweep computes at every value', async () => {
  const cases = [
    { scenario: 'bush-thicket.toml', one: { setting: 'TripChance', figure: 'trips_per_minute', from: 0, to: 60, step: 10 },
      sweep: ['--setting', 'TripChance=0:60:10', '--figure', 'trips_per_minute'] },
    { scenario: 'default.toml', one: { setting: 'CactusHealthDamageModifier', figure: 'health_lost', stat: 'median', from: 0, to: 40, step: 8 },
      sweep: ['--setting', 'CactusHealthDamageModifier=0:40:8', '--figure', 'health_lost'] },
    { scenario: 'default.toml',
      one: { mode: 'map', setting: 'CactusHealthDamageModifier', from: 0, to: 20, step: 10, setting2: 'TripChance', from2: 0, to2: 60, step2: 30, figure: 'health_lost' },
      sweep: ['--setting', 'CactusHealthDamageModifier=0:20:10', '--setting', 'TripChance=0:60:30', '--figure', 'health_lost'] },
  ];
  for (const { scenario, one, sweep } of cases) {
    const page = await openPage(browser, oneView(scenario, { ...one, seeds: SEEDS }));
    const native = simJson(['sweep', scenario, ...sweep, '--runs', String(SEEDS), '--jobs', '1']);
    const shown = (await last(page)).one;
    assert.ok(shown, `${scenario}: ${await page.textContent('[data-test=status]')}`);
    assert.deepEqual(shown.sweep.points, native.points, `${scenario} ${sweep.join(' ')}`);
    assert.deepEqual(shown.sweep.seeds, native.seeds);
    // The table under the picture holds a row per value (per value of the
    // second setting for a heat map), each cell of the statistic chosen.
    const rows = await page.$$eval('[data-test=chart-values] tbody tr', (trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
    const stat = one.stat ?? 'mean';
    const decimals = (await figuresOf(page)).find((f) => f.key === one.figure).decimals + 1;
    if (one.mode === 'map') {
      assert.equal(rows.length, native.axes[1].values.length);
      const corner = native.points.find((p) => Object.values(p.values).every((v, i) => v === native.axes[i].values.at(-1)));
      assert.equal(rows.find((r) => r[0] === String(native.axes[1].values.at(-1))).at(-1), formatFixed(corner.figures[one.figure][stat], decimals));
    } else {
      assert.deepEqual(rows.map((r) => r[0]), native.axes[0].values.map(String));
      assert.deepEqual(rows.map((r) => r[1]), native.points.map((p) => formatFixed(p.figures[one.figure][stat], decimals)));
    }
    await page.close();
  }
});

// The answer tune gives, without what names files on this machine.
function tuneOf(args) {
  const { scenario, settings, ...rest } = simJson(['tune', ...args, '--jobs', '1']);
  return rest;
}

test('the value found is the one tune finds, with its sentence for a ready question', async () => {
  const cases = [
    { what: 'a figure over runs', scenario: 'bush-thicket.toml',
      one: { setting: 'TripChance', figure: 'trips_per_minute', target: 1, from: 0, to: 40, step: 8 },
      tune: ['--vary', 'TripChance', '--target', 'trips_per_minute=1', '--range', '0:40'] },
    { what: 'an amount of the rules', scenario: 'default.toml',
      one: { setting: 'CactusHealthDamageModifier', figure: 'cactus_fast.health', stat: 'high', target: 80 },
      tune: ['--vary', 'CactusHealthDamageModifier', '--target', 'cactus_fast.health=80', '--stat', 'high'] },
    { what: 'a target out of reach', scenario: 'bush-thicket.toml',
      one: { setting: 'TripChance', figure: 'trips_per_minute', target: 1000, from: 0, to: 30, step: 10 },
      tune: ['--vary', 'TripChance', '--target', 'trips_per_minute=1000', '--range', '0:30'] },
    { what: 'a limit', scenario: 'default.toml',
      one: { setting: 'CactusHealthDamageModifier', figure: 'health_lost', targetKind: '<=', target: 60, from: 0, to: 30, step: 10 },
      tune: ['--vary', 'CactusHealthDamageModifier', '--target', 'health_lost<=60', '--range', '0:30'] },
    { what: 'trip-every', scenario: 'bush-thicket.toml', one: { mode: 'goal', goal: 'trip-every', number: 2, from: 0, to: 40, step: 10 },
      tune: ['--goal', 'trip-every=2', '--range', '0:40'] },
    { what: 'cactus-bar', scenario: 'default.toml', one: { mode: 'goal', goal: 'cactus-bar', number: 20 },
      tune: ['--goal', 'cactus-bar=20'] },
    { what: 'never-killed', scenario: 'default.toml', one: { mode: 'goal', goal: 'never-killed', number: 95, from: 0, to: 30, step: 10 },
      tune: ['--goal', 'never-killed=95', '--range', '0:30'] },
    { what: 'horse-survives', scenario: 'horse-ride.toml', one: { mode: 'goal', goal: 'horse-survives', number: 1, from: 0, to: 30, step: 10 },
      tune: ['--goal', 'horse-survives=1', '--range', '0:30'] },
  ];
  for (const { what, scenario, one, tune } of cases) {
    const page = await openPage(browser, oneView(scenario, { ...one, seeds: SEEDS }));
    const args = [scenario, ...tune, '--runs', String(SEEDS)];
    const native = tuneOf(args);
    const shown = (await last(page)).one;
    assert.ok(shown?.tune, `${what}: ${await page.textContent('[data-test=status]')}`);
    const { scenario: _s, settings: _t, ...answer } = shown.tune.tune;
    assert.deepEqual(answer, native, what);
    assert.match(await page.textContent('[data-test=answer-sentence]'), new RegExp(`^${native.reached ? '' : 'No value meets it; '}${native.setting}=${native.value} (comes nearest|is the largest)`), what);
    if (one.mode === 'goal') {
      // The sentence tune prints: "At KEY=VALUE: <the goal's answer>."
      const says = sim(['tune', ...args]).out.match(/^At [A-Za-z]+=-?\d+: (.*)\.$/m)[1];
      assert.equal(shown.tune.says, says, what);
      const shownSays = await page.textContent('[data-test=says]');
      assert.ok(shownSays.endsWith(`, ${says}.`), `${what}: ${shownSays}`);
    }
    if (native.from_rules) assert.match(await page.textContent('[data-test=one-picture]'), /nothing was run/);
    await page.close();
  }
});

test('a setting the scenario fixes, and a box that holds no number, are refused in words', async () => {
  const native = sim(['sweep', 'bush-thicket.toml', '--setting', 'TripCooldown=-1:60:2', '--runs', '1']);
  assert.equal(native.status, 2);
  const fixed = native.err.trim().replace(/^thornbrake-sim: /, '');
  assert.match(fixed, /sets TripCooldown in \[overrides\]/);
  const cases = [
    { scenario: 'bush-thicket.toml', one: { setting: 'TripCooldown' }, words: fixed },
    { scenario: 'default.toml', one: { target: 'half' }, words: 'Value holds \u201chalf\u201d: write a number, such as 0.5.' },
    { scenario: 'default.toml', one: { mode: 'goal', number: '2 minutes' }, words: 'N holds \u201c2 minutes\u201d: write a number, such as 0.5.' },
    { scenario: 'default.toml', one: { seeds: '1001' }, words: 'Runs at each value holds \u201c1001\u201d: a whole number from 1 to 1000.' },
    // The command line's option names stay out of the page's words.
    { scenario: 'default.toml', one: { from: '60', to: '10' }, words: 'From (60) is above To (10): give the smaller value first.' },
    { scenario: 'default.toml', one: { step: '0' }, words: 'Step holds \u201c0\u201d: the step must be 1 or more.' },
    { scenario: 'default.toml', one: { mode: 'goal', goal: 'never-killed', number: '150' }, words: 'N holds \u201c150\u201d: percent of runs (0 to 100).' },
    { scenario: 'default.toml', one: { mode: 'goal', goal: 'trip-every', number: '0' }, words: 'N holds \u201c0\u201d: minutes between two trips, counted over the whole scenario (more than 0).' },
  ];
  for (const { scenario, one, words } of cases) {
    const page = await openPage(browser, oneView(scenario, { seeds: SEEDS, ...one }));
    if (one.setting === 'TripCooldown') assert.equal(await page.textContent('[data-test=vary] option[value=TripCooldown]'), 'TripCooldown (fixed by this scenario)');
    assert.equal(await page.textContent('[data-test=status]'), words);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'failed');
    await page.close();
  }
});

test('Stop keeps the values computed and frees the page; Run again carries on', async () => {
  // Opened without waiting for a result: the curve takes a long while.
  const page = await (await browser.newContext()).newPage();
  await page.goto(pageUrl + oneView('default.toml', { setting: 'CactusHealthDamageModifier', figure: 'health_lost', seeds: 200, step: 1 }));
  await page.waitForSelector('[data-test=so-far]', { timeout: 60000 });
  await page.click('[data-test=stop]');
  await page.waitForFunction(() => document.body.dataset.state === 'stopped');
  const status = await page.textContent('[data-test=status]');
  const [, done, total] = status.match(/^Stopped after (\d+) of (\d+) values/);
  assert.equal(Number(total), 101);
  assert.ok(Number(done) >= 1 && Number(done) < 101, status);
  assert.ok(await page.$$eval('[data-test=one-picture] circle.dot', (dots) => dots.length) >= 1);
  assert.match(await page.textContent('[data-test=so-far]'), /^So far \d+ of 101 values/);
  assert.equal(await page.textContent('[data-test=one-progress]'), '', 'no progress line left once stopped');
  // The page answers at once: the first view runs.
  await page.click('button[data-view=run]');
  await settled(page);
  assert.ok((await last(page)).run);
  // Back on the view, Run again runs only the values not yet done.
  await page.click('button[data-view=one]');
  await page.click('[data-test=run-again]');
  await page.waitForFunction(() => /^Computing the curve: \d+ of \d+ values$/.test(document.querySelector('[data-test=one-progress]').textContent));
  const [, , left] = (await page.textContent('[data-test=one-progress]')).match(/(\d+) of (\d+) values/);
  assert.ok(Number(left) <= 101 - Number(done), `${left} values left after ${done} done`);
  await page.click('[data-test=stop]');
  await page.context().close();
});

test('Use this value sets it in settings A; Undo and Back return to the value before', async () => {
  const page = await openPage(browser, oneView('default.toml', { setting: 'CactusHealthDamageModifier', figure: 'cactus_fast.health', stat: 'middle', target: 300 }));
  const { tune } = (await last(page)).one;
  const before = await page.inputValue('#setting-CactusHealthDamageModifier');
  assert.notEqual(String(tune.tune.value), before);
  for (const back of [() => page.click('[data-test=undo-button]'), () => page.goBack()]) {
    await page.click('[data-test=use-value]');
    await page.waitForFunction((v) => document.querySelector('#setting-CactusHealthDamageModifier').value === v, String(tune.tune.value));
    await settled(page);
    assert.ok(await page.isDisabled('[data-test=use-value]'));
    await back();
    await page.waitForFunction((v) => document.querySelector('#setting-CactusHealthDamageModifier').value === v, before);
  }
  await page.close();
});

test('the view fits a phone; the target line moves with the arrow keys and by dragging', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  await page.goto(pageUrl + oneView('default.toml', { setting: 'CactusHealthDamageModifier', figure: 'cactus_fast.health', target: 50 }));
  await settled(page);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390), 'no sideways scrolling');
  const target = async () => (await last(page)).one?.tune?.tune.target;
  const before = await target();
  await page.focus('[data-test=target-line]');
  await page.keyboard.press('ArrowUp');
  await page.waitForFunction((t) => window.thornbrakePreview.last.one?.tune?.tune.target > t, before);
  assert.ok(Number(await page.inputValue('[data-test=target]')) > before);
  // Dragged up by a third of the chart's height: a higher target, and the
  // value that meets it found again.
  const moved = await target();
  const line = await page.locator('[data-test=target-line] .target-line').boundingBox();
  const chart = await page.locator('[data-test=one-picture] svg').boundingBox();
  await page.mouse.move(line.x + line.width / 2, line.y + line.height / 2);
  await page.mouse.down();
  await page.mouse.move(line.x + line.width / 2, line.y - chart.height / 3, { steps: 5 });
  await page.mouse.up();
  await page.waitForFunction((t) => window.thornbrakePreview.last.one?.tune?.tune.target > t, moved);
  assert.equal(String(await target()), await page.inputValue('[data-test=target]'));
  await context.close();
});
