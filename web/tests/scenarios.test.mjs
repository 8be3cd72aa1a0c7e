// Scenarios on the page: opening one reads it and runs it once; a scenario
// file given to the settings panel is taken as the scenario; the settings a
// scenario fixes in its [overrides] show as fixed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { readFileSync, writeFileSync } from 'node:fs';
import { launch, openPage, settled, last, scenariosDir, scenarioFolder, simJson } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const requestLog = (page) => page.evaluate(() => window.thornbrakePreview.requests);

test('opening a scenario reads it, then runs it once, busy from the start', async () => {
  const dir = scenarioFolder({
    'walk.toml': readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8').replace('name = "Desert walk and ride"', 'name = "Walk"'),
  });
  const page = await openPage(browser);
  const before = (await requestLog(page)).length;
  await page.setInputFiles('[data-test=scenario-file]', path.join(dir, 'walk.toml'));
  await page.waitForFunction(() => window.thornbrakePreview.last.run?.report.scenario.name === 'Walk' &&
    document.body.dataset.state === 'done');
  const made = (await requestLog(page)).slice(before);
  assert.deepEqual(made.map((r) => r.type), ['scenario', 'run']);
  assert.ok(made.every((r) => r.busy), 'the page showed itself busy before asking');
  assert.match(await page.textContent('[data-test=scenario] option:checked'), /^Walk \(walk\.toml, opened\)$/);
  await page.close();
});

test('a scenario file given to the settings panel opens as the scenario and leaves the settings alone', async () => {
  const text = readFileSync(path.join(scenariosDir, 'lethal.toml'), 'utf8');
  const dir = scenarioFolder({ 'mine.toml': text });
  const ways = {
    dropped: async (page) => page.evaluate((content) => {
      const data = new DataTransfer();
      data.items.add(new File([content], 'mine.toml', { type: 'text/plain' }));
      const panel = document.querySelector('[data-test=settings]');
      panel.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
      panel.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text),
    'opened with Open Thornbrake.ini…': async (page) => page.setInputFiles('[data-test=settings-file]', path.join(dir, 'mine.toml')),
  };
  for (const [way, give] of Object.entries(ways)) {
    const page = await openPage(browser, '#a=TripChance:40');
    await give(page);
    await page.waitForFunction(() => window.thornbrakePreview.last.run?.report.scenario.file === 'mine.toml');
    await settled(page);
    const { run } = await last(page);
    assert.equal(run.report.scenario.name, 'Lethal cacti', way);
    assert.equal(await page.inputValue('#setting-TripChance'), '40', way);
    assert.equal(run.report.settings.values.TripChance, 40, way);
    assert.equal(await page.isVisible('[data-test=check-report]'), false, way);
    await page.close();
  }
});

test('a setting the scenario fixes in its [overrides] shows the scenario\u2019s value and cannot be edited', async () => {
  const page = await openPage(browser, '#a=TripCooldown:9');
  const cases = [
    { scenario: 'lethal.toml', fixed: { CactusLethal: 1 } },
    { scenario: 'bush-thicket.toml', fixed: { TripCooldown: 2 } },
    { scenario: 'default.toml', fixed: {} },
  ];
  for (const { scenario, fixed } of cases) {
    await page.evaluate(() => { document.body.dataset.state = 'busy'; });
    await page.selectOption('[data-test=scenario]', scenario);
    await settled(page);
    // What the controls say is what the plugin read: the report's overrides.
    const overrides = Object.fromEntries((await last(page)).run.report.settings.read
      .filter((r) => r.from === 'override').map((r) => [r.key, r.value]));
    assert.deepEqual(overrides, fixed, scenario);
    const disabled = await page.$$eval('[data-test=settings] input[data-key]:disabled', (inputs) =>
      Object.fromEntries(inputs.map((i) => [i.dataset.key, Number(i.value)])));
    assert.deepEqual(disabled, fixed, scenario);
    for (const [key, value] of Object.entries(fixed)) {
      assert.match(await page.textContent(`.setting[data-key=${key}] [data-test=overridden]`),
        new RegExp(`^set to ${value} by ${scenario.replace('.', '\\.')}\u2019s \\[overrides\\]`), key);
    }
    // Set A keeps its own values for scenarios that do not fix them.
    assert.equal(new URLSearchParams(new URL(page.url()).hash.slice(1)).get('a'), 'TripCooldown:9', scenario);
  }
  assert.equal(await page.inputValue('#setting-TripCooldown'), '9');
  await page.close();
});

test('a scenario that names its own settings file opens, and says the page uses its panel instead', async () => {
  const text = readFileSync(path.join(scenariosDir, 'default.toml'), 'utf8')
    .replace('settings = "Thornbrake.ini"', 'settings = "MyTuned.ini"').replace('name = "Desert walk and ride"', 'name = "Tuned walk"');
  const dir = scenarioFolder({ 'tuned-walk.toml': text, 'MyTuned.ini': '[BUSH_EFFECT]\nTripChance=70\n' });
  const page = await openPage(browser, '#a=TripChance:40');
  await page.setInputFiles('[data-test=scenario-file]', path.join(dir, 'tuned-walk.toml'));
  await page.waitForFunction(() => window.thornbrakePreview.last.run?.report.scenario.name === 'Tuned walk');
  await settled(page);
  assert.equal(await page.isVisible('[data-test=scenario-error]'), false);
  assert.match(await page.textContent('[data-test=own-settings-note]'),
    /^tuned-walk\.toml names its own settings file, MyTuned\.ini\. The page runs it with the settings on the left instead/);
  // Run as the command line runs it with the panel's values in place of the named file.
  const panel = path.join(dir, 'panel.ini');
  writeFileSync(panel, '[BUSH_EFFECT]\nTripChance=40\n');
  const native = simJson(['run', 'tuned-walk.toml', '--settings', 'panel.ini'], dir);
  assert.deepEqual((await last(page)).run.report.summary, native.summary);
  // The note offers to open the named file in the panel.
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('[data-test=own-settings-note] button')]);
  await chooser.setFiles(path.join(dir, 'MyTuned.ini'));
  await page.waitForFunction(() => window.thornbrakePreview.last.run?.report.settings.values.TripChance === 70);
  // Bundled scenarios name the shipped file, which the panel's defaults are: no note.
  await page.selectOption('[data-test=scenario]', 'default.toml');
  assert.equal(await page.isVisible('[data-test=own-settings-note]'), false);
  await page.close();
});
