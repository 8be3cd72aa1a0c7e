// Many seeds: the statistics as thornbrake-sim stats computes and prints
// them, runs that carry on through whatever else the page is asked to do,
// and results reused while nothing they depend on changed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { readFileSync } from 'node:fs';
import {
  launch, openPage, settled, change, last, sim, simJson, scenariosDir, printedRows, figuresOf, scenarioFolder,
  manySeedsUnderWay, assertStatsOfDefault,
} from './harness.mjs';
import { poolSize } from '../src/pool.js';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const requestsOf = (page, type) => page.evaluate((t) => window.thornbrakePreview.requests.filter((r) => r.type === t).length, type);

test('the statistics stats computes, every cell as it prints it, with a histogram per varying figure', async () => {
  const cases = [
    // Twenty runs of the thicket give percentiles exactly halfway between
    // two printed values (185.25 prints as 185.2).
    { scenario: 'bush-thicket.toml', runs: 20, seed: '' },
    // Seeds beyond what a JavaScript number holds, named exactly.
    { scenario: 'default.toml', runs: 10, seed: '9223372036854775000' },
    // The page's first Many seeds: 200 runs on a worker per core, merged.
    { scenario: 'default.toml', runs: 200, seed: '', workers: true },
  ];
  for (const { scenario, runs, seed, workers } of cases) {
    const page = await openPage(browser, `#view=stats&scenario=${scenario}&runs=${runs}${seed ? `&seed=${seed}` : ''}`);
    if (workers) {
      const pool = await page.evaluate(() => [window.thornbrakePreview.client.pool.memory().workers, navigator.hardwareConcurrency]);
      assert.equal(pool[0], poolSize(pool[1]), 'a worker per core');
    }
    const args = ['stats', scenario, '--runs', String(runs), '--jobs', '1', ...(seed ? ['--seed', seed] : [])];
    const native = simJson(args);
    const { stats } = await last(page);
    for (const [key, spread] of Object.entries(native.figures)) assert.deepEqual(stats.spreads[key], spread, key);
    assert.equal(await page.getAttribute('[data-test=stats-progress]', 'value'), String(runs));
    const printedText = sim(args).out;
    const figures = await figuresOf(page);
    const printed = printedRows(printedText.slice(printedText.indexOf('Statistics')), figures);
    // Rows by key: the page names each figure in players' words, with the
    // terminal's name beside it on request.
    const onScreen = await page.$$eval('[data-test=stats-table] tbody tr', (rows) => rows.map((r) =>
      [r.dataset.key, r.querySelector('th .term').textContent, [...r.querySelectorAll('td')].map((td) => td.textContent)]));
    assert.equal(onScreen.length, figures.length);
    for (const [key, plainName, cells] of onScreen) {
      const figure = figures.find((f) => f.key === key);
      assert.equal(plainName, figure.plain, key);
      assert.deepEqual(cells, printed[figure.label], `${scenario}: ${figure.label}`);
    }
    const [, first, lastSeed] = printedText.match(/seeds (\d+) to (\d+)/);
    assert.match(await page.textContent('[data-test=view-stats] h3'), new RegExp(`seeds ${first} to ${lastSeed}$`));
    const varying = Object.entries(native.figures).filter(([, s]) => s.max > s.min).map(([k]) => k).sort();
    const drawn = await page.$$eval('.histograms figure', (nodes) => nodes.map((n) => n.dataset.key).sort());
    assert.deepEqual(drawn, varying);
    assert.ok(varying.length > 0);
    if (runs === 20) {
      // The terminal's names on request, kept when the runs change.
      const shown = () => page.$$eval('[data-test=stats-table] tbody tr', (rows) => rows.map((r) => r.querySelector('.modders-label').checkVisibility()));
      assert.ok((await shown()).every((v) => !v));
      await page.check('[data-test=terminal-names]');
      for (const runsNow of [20, 21]) {
        if (runsNow !== runs) await change(page, '[data-test=runs]', runsNow);
        assert.ok((await shown()).every(Boolean), `terminal names shown at ${runsNow} runs`);
        assert.equal(await page.textContent(`[data-test=stats-table] tr[data-key=trips] .modders-label`), figures.find((f) => f.key === 'trips').label);
      }
    }
    await page.close();
  }
});

test('seeds that would go past the last seed are refused as stats refuses them', async () => {
  const seed = '9223372036854775807';
  const native = sim(['stats', 'default.toml', '--seed', seed, '--runs', '200']);
  assert.equal(native.status, 2);
  const page = await openPage(browser, `#view=stats&seed=${seed}`);
  assert.equal(await page.textContent('[data-test=status]'), native.err.trim().replace(/^thornbrake-sim: /, ''));
  assert.match(await page.textContent('[data-test=status]'), /^seeds 9223372036854775807 to 9223372036854776006 go past the last seed/);
  await page.close();
});

test('a run over many seeds carries on through saving, a broken scenario and a new settings file', async () => {
  const runs = 200;
  const dir = scenarioFolder({
    'broken.toml': readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8').replace('speed = 1.0', 'speed = "slow"'),
    'tuned.ini': '[BUSH_EFFECT]\nTripChance=60\n',
  });
  const actions = [
    { what: 'saving settings A', settings: null, act: async (page) => {
      await Promise.all([page.waitForEvent('download'), page.click('[data-test=save-settings]')]);
    } },
    { what: 'opening a broken scenario', settings: null, act: async (page) => {
      await page.setInputFiles('[data-test=scenario-file]', path.join(dir, 'broken.toml'));
      await page.waitForSelector('[data-test=scenario-error]:not([hidden])');
    } },
    { what: 'opening a settings file', settings: 'tuned.ini', act: async (page) => {
      await page.setInputFiles('[data-test=settings-file]', path.join(dir, 'tuned.ini'));
      await page.waitForSelector('[data-test=check-report]:not([hidden])');
    } },
  ];
  for (const { what, settings, act } of actions) {
    const page = await openPage(browser, `#view=run&runs=${runs}`);
    await page.click('button[data-view=stats]');
    // While the progress bar moves.
    await page.waitForFunction(() => {
      const bar = document.querySelector('[data-test=stats-progress]');
      return bar && bar.value > 0 && bar.value < bar.max;
    });
    await act(page);
    await settled(page, 120000);
    await assertStatsOfDefault(page, ['--runs', String(runs), ...(settings ? ['--settings', path.join(dir, settings)] : [])], what);
    assert.equal(await page.textContent('.progress-text'), `${runs} of ${runs} runs`, what);
    assert.equal(await page.getAttribute('[data-test=view-stats]', 'data-stale'), null, what);
    await page.close();
  }
});

test('views show their last result again while nothing it depends on changed', async () => {
  const page = await openPage(browser, '#view=stats&runs=20');
  const shown = (await last(page)).stats;
  const visit = async (view) => {
    await page.evaluate(() => { document.body.dataset.state = 'busy'; });
    await page.click(`button[data-view=${view}]`);
    await settled(page);
  };
  for (const view of ['run', 'stats', 'compare', 'run', 'stats']) await visit(view);
  assert.deepEqual({ run: await requestsOf(page, 'run'), compare: await requestsOf(page, 'compare'), seeds: await requestsOf(page, 'seeds') },
    { run: 1, compare: 1, seeds: 1 });
  assert.deepEqual((await last(page)).stats, shown);
  assert.equal(await page.textContent('[data-test=status]'), '20 runs with settings A.');
  // Each input a result depends on runs it again.
  const changes = [['[data-test=runs]', 21], ['[data-test=seed]', 5], ['#setting-TripChance', 30]];
  for (const [i, [selector, value]] of changes.entries()) {
    await change(page, selector, value);
    assert.equal(await requestsOf(page, 'seeds'), 2 + i, selector);
  }
  await page.close();
});

test('a result that no longer answers the inputs is marked as such, never shown as current', async () => {
  const page = await openPage(browser);
  const cases = [
    // Changing a setting marks the shown result at once, until the new one arrives.
    { view: 'run', act: '#setting-TripChance', value: '50', during: 'running', after: null },
    // Seeds past the last one give an error: the statistics from before stay marked.
    { view: 'stats', act: '[data-test=seed]', value: '9223372036854775807', during: 'running', after: 'failed' },
  ];
  for (const { view, act, value, during, after } of cases) {
    await page.evaluate(() => { document.body.dataset.state = 'busy'; });
    await page.click(`button[data-view=${view}]`);
    await settled(page);
    const marked = await page.evaluate(({ selector, text, v }) => {
      const input = document.querySelector(selector);
      input.value = text;
      input.dispatchEvent(new Event('input'));
      return document.querySelector(`[data-test=view-${v}]`).dataset.stale ?? null;
    }, { selector: act, text: value, v: view });
    assert.equal(marked, during, view);
    await settled(page);
    assert.equal(await page.getAttribute(`[data-test=view-${view}]`, 'data-stale'), after, view);
    assert.equal(await page.isVisible(`[data-test=view-${view}] [data-test=stale-note]`), after !== null, view);
  }
  await page.close();
});

test('runs over many seeds go on while another view is shown, and are there on return', async () => {
  const runs = 300;
  const page = await manySeedsUnderWay(browser, runs, 0);
  const left = Number(await page.getAttribute('[data-test=stats-progress]', 'value'));
  await page.click('button[data-view=run]');
  await settled(page);
  await page.click('button[data-view=stats]');
  assert.ok(Number(await page.getAttribute('[data-test=stats-progress]', 'value')) >= left, 'not from zero');
  await settled(page, 120000);
  assert.equal(await requestsOf(page, 'seeds'), 1);
  await assertStatsOfDefault(page, ['--runs', String(runs)]);
  await page.close();
});

test('how often the character died, as stats says it', async () => {
  // Three cacti against 100 health: whether they kill depends on the amounts
  // chosen for the run.
  const dir = scenarioFolder({
    'three.toml': 'name = "Three cacti"\nduration = 20.0\nseed = 1\n[character]\nstart = [0.0, 0.0]\nhealth = 100\n' +
      '[[route]]\nto = [40.0, 0.0]\nspeed = 3.0\n' +
      [10, 20, 30].map((x) => `[[plant]]\nmodel = "cactus-1"\nat = [${x}.0, 0.5]\n`).join('') +
      '[overrides]\nCactusLethal = 1\n',
  });
  const page = await openPage(browser);
  for (const runs of [7, 20]) {
    await page.evaluate(() => { document.body.dataset.state = 'busy'; });
    if (runs === 7) {
      await page.click('button[data-view=stats]');
      await page.setInputFiles('[data-test=scenario-file]', path.join(dir, 'three.toml'));
      await page.waitForFunction(() => window.thornbrakePreview.requests.at(-1).type === 'seeds');
    }
    await change(page, '[data-test=runs]', runs);
    const printed = sim(['stats', 'three.toml', '--runs', String(runs)], dir).out.trim().split('\n').at(-1);
    assert.match(printed, /^died in \d+ of \d+ runs \(\d+%\)$/);
    assert.doesNotMatch(printed, /died in 0 of|\(100%\)/, 'some runs die, some do not');
    assert.equal(await page.textContent('[data-test=deaths]'), `The character ${printed}.`, `${runs} runs`);
  }
  await page.close();
});
