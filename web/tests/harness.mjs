// What the browser tests share: Debian's Chromium driven by playwright-core
// and Debian's Firefox ESR by puppeteer-core over WebDriver BiDi (nothing
// downloads a browser), the page opened from file://, and the native
// thornbrake-sim for the answers the page must agree with.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

export const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const pagePath = process.env.THORNBRAKE_PAGE ?? path.join(repository, 'build', 'web', 'Thornbrake-preview.html');
export const simulator = process.env.THORNBRAKE_SIM ?? path.join(repository, 'build', 'release', 'cli', 'thornbrake-sim');
export const scenariosDir = path.join(repository, 'scenarios');
export const pageUrl = pathToFileURL(pagePath).href;

for (const [what, file] of [['the page (cmake --build --preset web)', pagePath], ['thornbrake-sim (cmake --build --preset release)', simulator]]) {
  if (!existsSync(file)) throw new Error(`${file} is missing: build ${what} first`);
}

export function scratch() {
  return mkdtempSync(path.join(tmpdir(), 'thornbrake-web-'));
}

// thornbrake-sim with `args` in `cwd`; its stdout, stderr and status.
export function sim(args, cwd = scenariosDir) {
  const result = spawnSync(simulator, args, { cwd, encoding: 'utf8' });
  return { out: result.stdout, err: result.stderr, status: result.status };
}

// The JSON thornbrake-sim writes with --json.
export function simJson(args, cwd = scenariosDir) {
  const out = path.join(scratch(), 'out.json');
  const result = sim([...args, '--json', out], cwd);
  if (result.status !== 0) throw new Error(`thornbrake-sim ${args.join(' ')}: ${result.err}`);
  return JSON.parse(readFileSync(out, 'utf8'));
}

export function writeScratch(name, content) {
  const file = path.join(scratch(), name);
  writeFileSync(file, content);
  return file;
}

export async function launch() {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // Root needs --no-sandbox; the rest keeps Chromium off the network.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  return browser;
}

// Firefox ESR, saving every download into `downloads` without asking.
export async function launchFirefox(downloads) {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.THORNBRAKE_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
    },
  });
}

// A fresh page on `hash`, waiting for its first result. Every request the
// page makes is recorded: none may leave the page.
export async function openPage(browser, hash = '') {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1440, height: 1000 } });
  const page = await context.newPage();
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(pageUrl + hash);
  await settled(page);
  return page;
}

// Waits until the page has shown the result (or the failure) of its latest run.
export async function settled(page, timeout = 60000) {
  await page.waitForFunction(() => document.body.dataset.state === 'done' || document.body.dataset.state === 'failed',
    null, { timeout });
}

// Sets a control and waits for the re-run it causes. An on/off setting is a
// switch: any value but 0 turns it on, and a switch already where it should
// be changes nothing and runs nothing.
export async function change(page, selector, value) {
  if (await page.$eval(selector, (input) => input.type === 'checkbox')) {
    const on = Number(value) !== 0;
    if (await page.isChecked(selector) === on) return;
    await page.evaluate(() => { document.body.dataset.state = 'busy'; });
    await page.setChecked(selector, on);
    await settled(page);
    return;
  }
  await page.evaluate(() => { document.body.dataset.state = 'busy'; });
  await page.fill(selector, String(value));
  await settled(page);
}

export async function last(page) {
  return page.evaluate(() => window.thornbrakePreview.last);
}

// A page on the default scenario whose `runs` runs over many seeds are under
// way: more than `done` finished.
export async function manySeedsUnderWay(browser, runs, done) {
  const page = await openPage(browser, `#runs=${runs}`);
  await page.click('button[data-view=stats]');
  await page.waitForFunction((n) => document.querySelector('[data-test=stats-progress]')?.value > n, done);
  return page;
}

// The statistics the page shows are those thornbrake-sim stats gives for
// the default scenario and `args`.
export async function assertStatsOfDefault(page, args, what = '') {
  const { stats } = await last(page);
  assert.ok(stats, `${what}: ${await page.textContent('[data-test=status]')}`);
  const native = simJson(['stats', 'default.toml', '--jobs', '2', ...args]);
  for (const [key, spread] of Object.entries(native.figures)) assert.deepEqual(stats.spreads[key], spread, `${what} ${key}`);
}

// The rows of a table thornbrake-sim prints with one line per summary
// figure (run's summary, run --vs, stats): label -> the cells after it, as
// printed ("264", "0.67", "-3", "17 (seed 1)").
export function printedRows(text, figures) {
  const labels = figures.map((f) => f.label).sort((x, y) => y.length - x.length);
  const rows = {};
  for (const line of text.split('\n')) {
    const trimmed = line.trim();
    const label = labels.find((l) => trimmed.startsWith(l) && /^\s/.test(trimmed.slice(l.length)));
    if (label) rows[label] = trimmed.slice(label.length).match(/[-+]?\d+(?:\.\d+)?(?: \(seed \d+\))?/g) ?? [];
  }
  return rows;
}

// The summary figures the page shows: [{key, label, decimals, who}].
export async function figuresOf(page) {
  return page.evaluate(async () => (await window.thornbrakePreview.client.request('init')).bundled.figures);
}

// A scenario or settings file written into a fresh folder beside a copy of
// the shipped settings file, as the scenarios folder has it.
export function scenarioFolder(files) {
  const dir = scratch();
  copyFileSync(path.join(scenariosDir, 'Thornbrake.ini'), path.join(dir, 'Thornbrake.ini'));
  for (const [name, content] of Object.entries(files)) writeFileSync(path.join(dir, name), content);
  return dir;
}

export { execFileSync };
