// Thornbrake Preview: the page. Everything it shows comes from the wasm
// module in the worker; the page only arranges it.
import './styles.css';
import { PreviewClient } from './client.js';
import { SettingsPanel } from './settings_panel.js';
import { Charts } from './charts.js';
import { MapView } from './map.js';
import { renderSummary, renderComparison, renderTimeline } from './results.js';
import { renderProgress, renderStats } from './stats_view.js';
import { readFragment, writeFragment, MOST_RUNS } from './state.js';
import { element } from './format.js';

/* global THORNBRAKE_VERSION */
const client = new PreviewClient();
// What the page last showed, for the browser tests and for anyone curious
// in the developer tools.
const exposed = { client, last: {} };
window.thornbrakePreview = exposed;
// The most a scenario file may be; far above any hand-written one.
const MOST_SCENARIO_BYTES = 32 * 1024 * 1024;

const VIEW_TITLES = { run: 'One run', compare: 'Compare A · B', stats: 'Many seeds' };

async function start() {
  const app = document.getElementById('app');
  let init;
  try {
    init = await client.request('init');
  } catch (error) {
    app.replaceChildren(element('p', { class: 'error' }, `The preview could not start: ${error.message}`));
    return;
  }
  const { bundled, table } = init;
  const figures = bundled.figures;
  const defaults = {};
  for (const section of table.sections) for (const k of section.keys) defaults[k.key] = k.default;

  let state = readFragment(location.hash, defaults, bundled.scenarios);
  let generation = 0;
  let timer = null;

  // --- The frame of the page ---
  const settingsRoot = element('aside', { class: 'settings', 'data-test': 'settings' });
  const scenarioSelect = element('select', { id: 'scenario', 'data-test': 'scenario' },
    bundled.scenarios.map((s) => element('option', { value: s.file }, `${s.name} (${s.file})`)));
  const scenarioFile = element('input', { type: 'file', accept: '.toml,text/plain', hidden: true, 'data-test': 'scenario-file' });
  const seedInput = element('input', { id: 'seed', type: 'text', inputmode: 'numeric', size: '10', 'data-test': 'seed' });
  const runsInput = element('input', { id: 'runs', type: 'text', inputmode: 'numeric', size: '6', 'data-test': 'runs' });
  const viewTabs = element('nav', { class: 'view-tabs', role: 'tablist' },
    Object.entries(VIEW_TITLES).map(([view, title]) => element('button', {
      role: 'tab', 'data-view': view, onclick: () => update({ view }),
    }, title)));
  const status = element('p', { class: 'status', 'data-test': 'status', 'aria-live': 'polite' });
  const scenarioError = element('div', { class: 'error-box', role: 'alert', 'data-test': 'scenario-error', hidden: true });
  const description = element('p', { class: 'scenario-description' });
  const views = {
    run: element('div', { class: 'view', 'data-test': 'view-run' }),
    compare: element('div', { class: 'view', 'data-test': 'view-compare' }),
    stats: element('div', { class: 'view', 'data-test': 'view-stats' }),
  };
  const runParts = {
    summary: element('section', { class: 'card summary', 'data-test': 'summary' }),
    charts: element('section', { class: 'card charts' }),
    map: element('section', { class: 'card map' }),
    timeline: element('section', { class: 'card timeline-card' }),
  };
  views.run.append(runParts.summary, runParts.charts, element('div', { class: 'pair' }, runParts.map, runParts.timeline));
  const compareParts = {
    table: element('section', { class: 'card' }),
    charts: element('section', { class: 'card charts' }),
    timeline: element('section', { class: 'card timeline-card' }),
  };
  views.compare.append(compareParts.table, compareParts.charts, compareParts.timeline);
  const statsParts = { progress: element('div', { class: 'stats-progress' }), body: element('section', { class: 'card' }) };
  views.stats.append(statsParts.progress, statsParts.body);

  app.replaceChildren(
    element('header', { class: 'top' },
      element('h1', {}, 'Thornbrake Preview'),
      element('p', { class: 'tagline' }, 'Try a Thornbrake.ini before you play: the plugin\u2019s own code runs here, in your browser, against a simulated walk and ride.'),
      element('span', { class: 'version' }, THORNBRAKE_VERSION ? `version ${THORNBRAKE_VERSION}` : '')),
    element('div', { class: 'layout' },
      settingsRoot,
      element('main', {},
        element('div', { class: 'controls' },
          element('label', { for: 'scenario' }, 'Scenario'), scenarioSelect,
          element('button', { onclick: () => scenarioFile.click(), 'data-test': 'open-scenario' }, 'Open .toml…'), scenarioFile,
          element('label', { for: 'seed' }, 'Seed'), seedInput,
          element('span', { class: 'runs-control' }, element('label', { for: 'runs' }, 'Runs'), runsInput)),
        viewTabs, scenarioError, description, status,
        ...Object.values(views))));

  const panel = new SettingsPanel(settingsRoot, table, {
    onChange: (set, values) => update({ [set]: values }),
    onOpen: (bytes, name) => client.request('check', { bytes, name }),
    onSave: async (set, values) => {
      const { text } = await client.request('settingsFile', { values });
      const link = element('a', { href: URL.createObjectURL(new Blob([text], { type: 'text/plain' })), download: 'Thornbrake.ini' });
      document.body.append(link);
      link.click();
      link.remove();
    },
  });
  const runCharts = new Charts(runParts.charts, bundled.limits);
  const compareCharts = new Charts(compareParts.charts, bundled.limits);
  const mapView = new MapView(runParts.map);

  // --- State ---
  function update(change, { rerun = true } = {}) {
    state = { ...state, ...change };
    history.replaceState(null, '', writeFragment(state, defaults));
    showState();
    if (rerun) schedule();
  }

  function showState() {
    const known = bundled.scenarios.some((s) => s.file === state.scenario.file) && !state.scenario.custom;
    if (!known && !scenarioSelect.querySelector('option[data-custom]')) {
      scenarioSelect.append(element('option', { 'data-custom': true, value: '' }));
    }
    const custom = scenarioSelect.querySelector('option[data-custom]');
    if (custom) {
      custom.textContent = `${state.scenario.file} (opened)`;
      custom.value = known ? '' : state.scenario.file;
      custom.hidden = known;
    }
    scenarioSelect.value = state.scenario.file;
    if (document.activeElement !== seedInput) seedInput.value = state.seed;
    if (document.activeElement !== runsInput) runsInput.value = String(state.runs);
    seedInput.placeholder = state.scenario.seed !== undefined ? `${state.scenario.seed} (scenario\u2019s)` : 'scenario\u2019s';
    for (const tab of viewTabs.children) tab.setAttribute('aria-selected', String(tab.dataset.view === state.view));
    for (const [view, node] of Object.entries(views)) node.hidden = view !== state.view;
    document.body.dataset.shownView = state.view;
    description.textContent = state.scenario.description ?? '';
  }

  function schedule() {
    clearTimeout(timer);
    timer = setTimeout(refresh, 120);
  }

  function showStatus(text, kind = '') {
    if (kind !== 'busy') document.body.dataset.state = kind || 'done';
    status.textContent = text;
    status.className = `status ${kind}`;
  }

  async function refresh() {
    const mine = ++generation;
    exposed.last = {};
    document.body.dataset.state = 'busy';
    const scenario = { file: state.scenario.file, text: state.scenario.text };
    const seed = state.seed;
    showStatus('Running…', 'busy');
    try {
      if (state.view === 'run') {
        const answer = await client.request('run', { scenario, values: state.a, seed });
        if (mine !== generation) return;
        exposed.last.run = answer;
        showRun(answer);
        showStatus(`Ran ${answer.report.scenario.seconds.toFixed(1)} s of game time (${answer.report.scenario.passes} passes of the plugin) from seed ${answer.report.scenario.seed} in ${Math.round(answer.millis)} ms.`);
      } else if (state.view === 'compare') {
        const answer = await client.request('compare', { scenario, a: state.a, b: state.b, seed });
        if (mine !== generation) return;
        exposed.last.compare = answer;
        showCompare(answer);
        showStatus(`Both runs from seed ${answer.a.scenario.seed}, in ${Math.round(answer.millis)} ms.`);
      } else {
        statsParts.progress.replaceChildren();
        const answer = await client.request('stats', { scenario, values: state.a, seed, runs: state.runs },
          (p) => mine === generation && renderProgress(statsParts.progress, p.done, p.total));
        if (mine !== generation || answer.cancelled) return;
        exposed.last.stats = answer;
        renderStats(statsParts.body, answer, figures, state.scenario.name ?? state.scenario.file);
        showStatus(`${answer.runs} runs with settings A.`);
      }
    } catch (error) {
      if (mine !== generation) return;
      exposed.last.error = error.message;
      showStatus(error.message, 'failed');
    }
  }

  function showRun(answer) {
    const report = answer.report;
    renderSummary(runParts.summary, report, figures);
    runCharts.render([{ label: 'A', report }]);
    mapView.render(report);
    renderTimeline(runParts.timeline, [{ label: 'A', report }], ({ line }) => {
      runCharts.select({ run: 'A', line });
      mapView.select(line);
    });
  }

  function showCompare(answer) {
    renderComparison(compareParts.table, answer, figures);
    const runs = [{ label: 'A', report: answer.a }, { label: 'B', report: answer.b, dash: true }];
    compareCharts.render(runs);
    renderTimeline(compareParts.timeline, runs, (item) => compareCharts.select(item));
  }

  // --- Inputs ---
  scenarioSelect.addEventListener('change', () => {
    const chosen = bundled.scenarios.find((s) => s.file === scenarioSelect.value);
    if (chosen) {
      scenarioError.hidden = true;
      update({ scenario: chosen });
    }
  });
  scenarioFile.addEventListener('change', async () => {
    const file = scenarioFile.files[0];
    scenarioFile.value = '';
    if (file) await openScenario(file);
  });
  async function openScenario(file) {
    if (file.size > MOST_SCENARIO_BYTES) {
      showScenarioError(`${file.name} is ${(file.size / 1048576).toFixed(1)} MiB: too large for a scenario (the page reads up to 32 MiB). Nothing was changed.`);
      return;
    }
    const text = new TextDecoder('utf-8').decode(await file.arrayBuffer());
    const scenario = { file: file.name, text };
    // Tried first: a scenario with a mistake changes nothing.
    try {
      const answer = await client.request('run', { scenario, values: state.a, seed: '' });
      scenarioError.hidden = true;
      const s = answer.report.scenario;
      update({ scenario: { file: s.file, text, custom: true, name: s.name, seed: s.seed, description: '' }, seed: '' });
    } catch (error) {
      const d = error.detail;
      showScenarioError(d && d.kind === 'scenario'
        ? [element('strong', {}, `${file.name}, line ${d.line}, column ${d.column}: `), d.message,
          element('pre', {}, d.text)]
        : `${file.name}: ${error.message}`);
    }
  }
  function showScenarioError(content) {
    scenarioError.replaceChildren(element('div', {}, content),
      element('button', { class: 'quiet small', onclick: () => { scenarioError.hidden = true; } }, 'Dismiss'));
    scenarioError.hidden = false;
  }
  seedInput.addEventListener('input', () => {
    const text = seedInput.value.trim();
    if (text === '' || /^\d{1,19}$/.test(text) && BigInt(text) <= 2n ** 63n - 1n) {
      seedInput.classList.remove('invalid');
      update({ seed: text });
    } else {
      seedInput.classList.add('invalid');
      showStatus('The seed is a whole number from 0 to 9223372036854775807.', 'failed');
    }
  });
  runsInput.addEventListener('input', () => {
    const runs = Number(runsInput.value.trim());
    if (Number.isInteger(runs) && runs >= 1 && runs <= MOST_RUNS) {
      runsInput.classList.remove('invalid');
      update({ runs });
    } else {
      runsInput.classList.add('invalid');
      showStatus(`Runs: a whole number from 1 to ${MOST_RUNS}.`, 'failed');
    }
  });
  window.addEventListener('hashchange', () => {
    state = readFragment(location.hash, defaults, bundled.scenarios);
    panel.setValues('a', state.a);
    panel.setValues('b', state.b);
    showState();
    schedule();
  });

  panel.setValues('a', state.a);
  panel.setValues('b', state.b);
  update({});
}

start();
