// The player's work is never lost: a box that holds no value stays as typed
// and holds back the run and Save; a file that is not a settings file
// changes nothing; Defaults, opening a file and copying can be taken back
// (Undo, or the browser's Back); a file dropped anywhere is the page's.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { readFileSync } from 'node:fs';
import { launch, openPage, settled, change, last, scenarioFolder, scenariosDir, writeScratch } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const staleOf = (page, view = 'run') => page.getAttribute(`[data-test=view-${view}]`, 'data-stale');
const runsAsked = (page) => page.evaluate(() => window.thornbrakePreview.requests.filter((r) => r.type === 'run').length);
const valuesInHash = (page, set = 'a') => new URLSearchParams(new URL(page.url()).hash.slice(1)).get(set);

test('a setting box that holds no value stays as typed, holds back the run and Save, and names itself', async () => {
  const page = await openPage(browser);
  await change(page, '#setting-CactusHealthDamageModifier', 7);
  const shown = (await last(page)).run.report.summary;
  for (const text of ['abc', '', '99999999999', '1e3', '1.5', '0x10']) {
    const asked = await runsAsked(page);
    await page.fill('#setting-CactusHealthDamageModifier', text);
    // A change elsewhere neither runs nor puts a value in the box's place.
    await page.click('[data-set=b]');
    await page.click('[data-set=a]');
    await page.waitForTimeout(300);
    assert.equal(await page.inputValue('#setting-CactusHealthDamageModifier'), text, text);
    assert.equal(await page.getAttribute('#setting-CactusHealthDamageModifier', 'aria-invalid'), 'true', text);
    assert.equal(await staleOf(page), 'blocked', text);
    assert.match(await page.textContent('[data-test=status]'),
      new RegExp(`^Not run: CactusHealthDamageModifier in settings A holds “${text.replace('.', '\\.')}”`), text);
    assert.equal(await runsAsked(page), asked, `${text}: no run`);
    let downloaded = false;
    page.once('download', () => { downloaded = true; });
    await page.click('[data-test=save-settings]');
    await page.waitForSelector('[data-test=save-note]:not([hidden])');
    assert.match(await page.textContent('[data-test=save-note]'), /^Not saved: CactusHealthDamageModifier holds/, text);
    await page.waitForTimeout(300);
    assert.equal(downloaded, false, `${text}: nothing saved`);
  }
  // The link keeps the last value; a corrected box runs again.
  assert.equal(valuesInHash(page), 'CactusHealthDamageModifier:7');
  await change(page, '#setting-CactusHealthDamageModifier', 2);
  assert.equal(await staleOf(page), null);
  assert.notDeepEqual((await last(page)).run.report.summary, shown);
  assert.equal(await page.isVisible('[data-test=save-note]'), false);
  await page.close();
});

test('the seed box keeps what was typed until it is a seed, whatever else changes', async () => {
  const page = await openPage(browser, '#seed=5');
  await page.fill('[data-test=seed]', '12x');
  await change(page, '#setting-TripChance', 30).catch(() => {});
  await page.waitForTimeout(300);
  assert.equal(await page.inputValue('[data-test=seed]'), '12x');
  assert.equal(await page.getAttribute('[data-test=seed]', 'aria-invalid'), 'true');
  assert.match(await page.textContent('[data-test=status]'), /^Not run: Seed holds “12x” \(a whole number from 0 to 9223372036854775807\)/);
  assert.equal(await staleOf(page), 'blocked');
  await change(page, '[data-test=seed]', '12');
  assert.equal(await page.getAttribute('[data-test=seed]', 'aria-invalid'), 'false');
  const { run } = await last(page);
  assert.equal(run.seed_text, '12');
  assert.equal(run.report.settings.values.TripChance, 30);
  await page.close();
});

test('a file that is not a settings file is refused with what to do, and the values stay', async () => {
  const zip = Buffer.concat([Buffer.from('PK\x03\x04', 'latin1'), Buffer.alloc(2000, 7), Buffer.from('Thornbrake.ini [MISC]\n')]);
  const program = Buffer.concat([Buffer.from('MZ\x90\x00', 'latin1'), Buffer.alloc(4000, 0), Buffer.from('CactusLethal TripChance\n')]);
  const cases = [
    { name: 'Thornbrake-0.1.0.zip', bytes: zip, says: /^Thornbrake-0\.1\.0\.zip is not a settings file \(it looks like a ZIP archive\)\. Nothing was changed\. Open Thornbrake\.ini from the game folder\.$/ },
    { name: 'Thornbrake.asi', bytes: program, says: /^Thornbrake\.asi is not a settings file \(it looks like a program\)\. Nothing was changed\. Open Thornbrake\.ini from the game folder\.$/ },
    { name: 'notes.txt', bytes: Buffer.from('Remember to water the cacti.\nTripChance is fun\n'), says: /^notes\.txt is not a settings file: none of its lines gives a Thornbrake setting\./ },
  ];
  const page = await openPage(browser, '#a=TripChance:40');
  await change(page, '#setting-CactusLethal', 1);
  const hash = new URL(page.url()).hash;
  const summary = (await last(page)).run.report.summary;
  for (const { name, bytes, says } of cases) {
    await page.setInputFiles('[data-test=settings-file]', writeScratch(name, bytes));
    await page.waitForFunction(() => document.querySelector('[data-test=check-report]')?.dataset.kind === 'refused');
    assert.match(await page.textContent('[data-test=check-report] .error'), says, name);
    assert.equal(await page.inputValue('#setting-TripChance'), '40', name);
    assert.equal(await page.inputValue('#setting-CactusLethal'), '1', name);
    assert.equal(new URL(page.url()).hash, hash, name);
    assert.deepEqual((await last(page)).run.report.summary, summary, name);
    await page.click('[data-test=check-report] button:text("Hide")');
  }
  // A scenario saved under another name opens as the scenario.
  const scenario = readFileSync(path.join(scenariosDir, 'lethal.toml'));
  await page.setInputFiles('[data-test=settings-file]', writeScratch('mine.toml.txt', scenario));
  await page.waitForFunction(() => window.thornbrakePreview.last.run?.report.scenario.name === 'Lethal cacti');
  assert.equal(await page.inputValue('#setting-TripChance'), '40');
  await page.close();
});

test('Defaults, an opened file and a copy of the other set are each taken back by Undo or Back', async () => {
  const tuned = writeScratch('tuned.ini', '[BUSH_EFFECT]\nTripChance=70\n');
  const steps = [
    { what: 'Defaults', act: (page) => page.click('[data-test=reset-settings]'), after: null },
    { what: 'opening a file', act: (page) => page.setInputFiles('[data-test=settings-file]', tuned), after: 'TripChance:70' },
    { what: 'copying set B', act: (page) => page.click('[data-test=copy-settings]'), after: 'TripCooldown:9' },
  ];
  for (const { what, act, after: changed } of steps) {
    for (const back of ['Undo', 'Back']) {
      const page = await openPage(browser, '#a=TripChance:40,CactusLethal:1&b=TripCooldown:9');
      const before = page.url();
      await page.evaluate(() => { document.body.dataset.state = 'busy'; });
      await act(page);
      await page.waitForFunction((v) => new URLSearchParams(location.hash.slice(1)).get('a') === v, changed);
      await settled(page);
      assert.match(await page.textContent('[data-test=undo]'), /^Set A /, what);
      await page.evaluate(() => { document.body.dataset.state = 'busy'; });
      if (back === 'Undo') await page.click('[data-test=undo-button]');
      else await page.goBack();
      await settled(page);
      assert.equal(page.url(), before, `${what}, ${back}`);
      assert.equal(await page.inputValue('#setting-TripChance'), '40', `${what}, ${back}`);
      assert.equal(await page.inputValue('#setting-CactusLethal'), '1', `${what}, ${back}`);
      assert.equal((await last(page)).run.report.settings.values.TripChance, 40, `${what}, ${back}`);
      assert.equal(await page.isVisible('[data-test=undo]'), false, `${what}, ${back}`);
      await page.close();
    }
  }
});

test('a file dropped anywhere on the page is read by the page, never opened in its place', async () => {
  const cases = [
    { name: 'tuned.ini', text: '[BUSH_EFFECT]\nTripChance=70\n', on: 'main', expect: (shown) => shown.report.settings.values.TripChance === 70 },
    { name: 'walk.toml', text: readFileSync(path.join(scenariosDir, 'lethal.toml'), 'utf8'), on: 'header',
      expect: (shown) => shown.report.scenario.file === 'walk.toml' },
  ];
  for (const { name, text, on, expect } of cases) {
    const page = await openPage(browser);
    const prevented = await page.evaluate(({ content, file, target }) => {
      // Busy until the result of the drop: the wait below must not take the first view's.
      document.body.dataset.state = 'busy';
      const data = new DataTransfer();
      data.items.add(new File([content], file, { type: 'text/plain' }));
      const where = document.querySelector(target);
      where.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
      const drop = new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
      where.dispatchEvent(drop);
      return drop.defaultPrevented;
    }, { content: text, file: name, target: on });
    assert.equal(prevented, true, `${name}: the browser would open it`);
    await page.waitForFunction(() => window.thornbrakePreview.last.run && document.body.dataset.state === 'done' &&
      !document.querySelector('[data-test=view-run]').dataset.stale);
    assert.ok(expect((await last(page)).run), name);
    await page.close();
  }
});
