// Thornbrake Preview: the page. Everything it shows comes from the wasm
// module in the worker; the page only arranges it.
import './styles.css';
import { PreviewClient } from './client.js';
import { SettingsPanel } from './settings_panel.js';
import { Charts } from './charts.js';
import { MapView } from './map.js';
import { renderSummary, renderComparison, renderTimeline } from './results.js';
import { renderProgress, renderStats } from './stats_view.js';
import { readFragment, writeFragment, scenarioLinkText, MOST_RUNS, MOST_LINK_SCENARIO_BYTES } from './state.js';
import { element, formatFixed } from './format.js';

/* global THORNBRAKE_VERSION */
const client = new PreviewClient();
// What the page last showed and every request it made (its type, and
// whether the page showed itself busy when it asked), for the browser tests
// and for anyone curious in the developer tools.
const exposed = { client, last: {}, requests: [] };
window.thornbrakePreview = exposed;
// The most a scenario file may be; far above any hand-written one.
const MOST_SCENARIO_BYTES = 32 * 1024 * 1024;
const MAX_SEED = 2n ** 63n - 1n;

const VIEW_TITLES = { run: 'One run', compare: 'Compare A · B', stats: 'Many seeds' };

function ask(type, payload, onProgress) {
  exposed.requests.push({ type, busy: document.body.dataset.state === 'busy' });
  return client.request(type, payload, onProgress);
}

// What the page keeps of a scenario besides its file: the module's reading
// of it.
function described(info) {
  return { name: info.name, description: info.description, seedText: info.seed_text, overrides: info.overrides };
}

function sizeText(bytes) {
  return bytes >= 1048576 ? `${formatFixed(bytes / 1048576, 1)} MiB` : `${formatFixed(bytes / 1024, 0)} KiB`;
}

async function start() {
  const app = document.getElementById('app');
  let init;
  try {
    init = await ask('init');
  } catch (error) {
    app.replaceChildren(element('p', { class: 'error' }, `The preview could not start: ${error.message}`));
    return;
  }
  const { bundled, table } = init;
  const figures = bundled.figures;
  const defaults = {};
  for (const section of table.sections) for (const k of section.keys) defaults[k.key] = k.default;
  const bundledScenarios = bundled.scenarios.map((s) => ({ file: s.file, text: s.text, ...described(s) }));
  let nextScenarioId = 1;

  let state = null;
  let generation = 0;
  let timer = null;
  // The request whose answer the page waits for, and what each view shows.
  let inflight = null;
  const shown = {};
  let lastStatus = { text: '', kind: '' };

  // --- The frame of the page ---
  const settingsRoot = element('aside', { class: 'settings', 'data-test': 'settings' });
  const scenarioSelect = element('select', { id: 'scenario', 'data-test': 'scenario' },
    bundledScenarios.map((s) => element('option', { value: s.file }, `${s.name} (${s.file})`)));
  const scenarioFile = element('input', { type: 'file', accept: '.toml,text/plain', hidden: true, 'data-test': 'scenario-file' });
  const seedInput = element('input', { id: 'seed', type: 'text', inputmode: 'numeric', size: '20', 'data-test': 'seed' });
  const runsInput = element('input', { id: 'runs', type: 'text', inputmode: 'numeric', size: '6', 'data-test': 'runs' });
  const viewTabs = element('nav', { class: 'view-tabs', role: 'tablist' },
    Object.entries(VIEW_TITLES).map(([view, title]) => element('button', {
      role: 'tab', 'data-view': view, onclick: () => update({ view }),
    }, title)));
  const status = element('p', { class: 'status', 'data-test': 'status', 'aria-live': 'polite' });
  const scenarioError = element('div', { class: 'error-box', role: 'alert', 'data-test': 'scenario-error', hidden: true });
  const linkNote = element('p', { class: 'link-note', 'data-test': 'link-note', hidden: true });
  const description = element('p', { class: 'scenario-description' });
  const staleNote = () => element('p', { class: 'stale-note', 'data-test': 'stale-note' });
  const views = {
    run: element('div', { class: 'view', 'data-test': 'view-run' }, staleNote()),
    compare: element('div', { class: 'view', 'data-test': 'view-compare' }, staleNote()),
    stats: element('div', { class: 'view', 'data-test': 'view-stats' }, staleNote()),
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
        viewTabs, scenarioError, linkNote, description, status,
        ...Object.values(views))));

  const panel = new SettingsPanel(settingsRoot, table, {
    onChange: (set, values) => update({ [set]: values }),
    onOpen: (bytes, name) => ask('check', { bytes, name }),
    onScenario: (file) => openScenario(file),
    onSave: async (set, values) => {
      const { text } = await ask('settingsFile', { values });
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
    const custom = state.scenario.custom;
    let option = scenarioSelect.querySelector('option[data-custom]');
    if (custom && !option) {
      option = element('option', { 'data-custom': true });
      scenarioSelect.append(option);
    }
    if (option) {
      option.textContent = custom ? `${state.scenario.name ?? state.scenario.file} (${state.scenario.file}, opened)` : '';
      option.value = custom ? `opened:${state.scenario.file}` : '';
      option.hidden = !custom;
    }
    scenarioSelect.value = custom ? option.value : state.scenario.file;
    if (document.activeElement !== seedInput) seedInput.value = state.seed;
    if (document.activeElement !== runsInput) runsInput.value = String(state.runs);
    const seedText = state.scenario.seedText;
    seedInput.placeholder = seedText !== undefined ? `${seedText} (scenario\u2019s)` : 'scenario\u2019s';
    for (const tab of viewTabs.children) tab.setAttribute('aria-selected', String(tab.dataset.view === state.view));
    for (const [view, node] of Object.entries(views)) node.hidden = view !== state.view;
    document.body.dataset.shownView = state.view;
    description.textContent = state.scenario.description ?? '';
    const unlinked = custom && state.scenario.linkText === null;
    linkNote.hidden = !unlinked;
    if (unlinked) {
      linkNote.textContent = `${state.scenario.file} (${sizeText(state.scenario.bytes.length)}) does not travel in the link: ` +
        `a link holds a scenario of up to ${MOST_LINK_SCENARIO_BYTES / 1024} KiB. A link to this page brings the view, seed and ` +
        'settings; whoever follows it opens the scenario file again.';
    }
    panel.setOverrides(state.scenario.overrides ?? [], state.scenario.file);
  }

  // Runs again shortly after the last change; the view says at once that
  // what it shows is about to be replaced.
  function schedule() {
    clearTimeout(timer);
    timer = setTimeout(refresh, 120);
    const view = state.view;
    if (shown[view]?.key !== inputsKey(view)) {
      markStale(view, 'running');
      showStatus('Running…', 'busy');
    }
  }

  function showStatus(text, kind = '') {
    document.body.dataset.state = kind || 'done';
    status.textContent = text;
    status.className = `status ${kind}`;
  }

  function settleStatus(text, kind = '') {
    lastStatus = { text, kind };
    showStatus(text, kind);
  }

  // Marks a view whose content no longer answers the inputs: while the new
  // result is on its way, or when the inputs gave an error instead.
  function markStale(view, why) {
    const node = views[view];
    if (!shown[view] || !why) {
      delete node.dataset.stale;
      return;
    }
    node.dataset.stale = why;
    node.querySelector('.stale-note').textContent = why === 'running'
      ? 'Running again: what is shown below is from before the last change.'
      : 'Not updated: the current inputs give the error above; what is shown below is from before.';
  }

  function scenarioKey(s) {
    return s.custom ? `opened:${s.id}` : `bundled:${s.file}`;
  }

  // Everything a view's result depends on.
  function inputsKey(view) {
    return JSON.stringify([view, scenarioKey(state.scenario), state.seed, state.a,
      view === 'compare' ? state.b : null, view === 'stats' ? state.runs : null]);
  }

  function scenarioPayload(s) {
    return s.custom ? { file: s.file, bytes: s.bytes } : { file: s.file, text: s.text };
  }

  async function refresh() {
    const view = state.view;
    const key = inputsKey(view);
    if (inflight?.key === key) return;
    if (inflight) client.cancel(inflight.id);
    inflight = null;
    const mine = ++generation;
    if (shown[view]?.key === key) {
      // Nothing changed since this view's result: show it again.
      exposed.last = { [view]: shown[view].answer };
      markStale(view, null);
      settleStatus(shown[view].status);
      return;
    }
    exposed.last = {};
    markStale(view, 'running');
    showStatus('Running…', 'busy');
    const scenario = scenarioPayload(state.scenario);
    const seed = state.seed;
    let request;
    if (view === 'run') {
      request = ask('run', { scenario, values: state.a, seed });
    } else if (view === 'compare') {
      request = ask('compare', { scenario, a: state.a, b: state.b, seed });
    } else {
      statsParts.progress.replaceChildren();
      request = ask('stats', { scenario, values: state.a, seed, runs: state.runs },
        (p) => mine === generation && renderProgress(statsParts.progress, p.done, p.total));
    }
    inflight = { key, id: request.id };
    try {
      const answer = await request;
      if (mine !== generation) return;
      inflight = null;
      if (answer.cancelled) return;
      let text;
      if (view === 'run') {
        showRun(answer);
        const s = answer.report.scenario;
        text = `Ran ${formatFixed(s.seconds, 1)} s of game time (${s.passes} passes of the plugin) from seed ${answer.seed_text} in ${formatFixed(answer.millis, 0)} ms.`;
      } else if (view === 'compare') {
        showCompare(answer);
        text = `Both runs from seed ${answer.seed_text}, in ${formatFixed(answer.millis, 0)} ms.`;
      } else {
        renderStats(statsParts.body, answer, figures, state.scenario.name ?? state.scenario.file);
        text = `${answer.runs} runs with settings A.`;
      }
      shown[view] = { key, status: text, answer };
      exposed.last = { [view]: answer };
      markStale(view, null);
      settleStatus(text);
    } catch (error) {
      if (mine !== generation) return;
      inflight = null;
      exposed.last = { error: error.message };
      markStale(view, 'failed');
      settleStatus(error.message, 'failed');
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

  // --- Scenarios ---
  scenarioSelect.addEventListener('change', () => {
    const chosen = bundledScenarios.find((s) => s.file === scenarioSelect.value);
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

  // Reads the file first (its bytes as they are: the module's reader decides
  // what it makes of them); a scenario with a mistake changes nothing. One
  // run follows, through the usual refresh.
  async function openScenario(file) {
    if (file.size > MOST_SCENARIO_BYTES) {
      showScenarioError(`${file.name} is ${sizeText(file.size)}: too large for a scenario (the page reads up to 32 MiB). Nothing was changed.`);
      return;
    }
    showStatus(`Reading ${file.name}…`, 'busy');
    const bytes = new Uint8Array(await file.arrayBuffer());
    const scenario = { file: file.name, bytes, custom: true };
    try {
      const info = await ask('scenario', { scenario });
      scenarioError.hidden = true;
      update({ scenario: { ...scenario, id: nextScenarioId++, linkText: scenarioLinkText(bytes), ...described(info) }, seed: '' });
    } catch (error) {
      if (inflight) showStatus('Running…', 'busy');
      else showStatus(lastStatus.text, lastStatus.kind);
      showScenarioError(scenarioErrorContent(file.name, error));
    }
  }

  function scenarioErrorContent(name, error) {
    const d = error.detail;
    if (d?.kind === 'scenario') {
      return [element('strong', {}, `${name}, line ${d.line}, column ${d.column}: `), d.message, element('pre', {}, d.text)];
    }
    if (d?.kind === 'settings-file') {
      return [element('strong', {}, name), ' is a settings file, not a scenario (a .toml file): open it with ',
        element('em', {}, 'Open Thornbrake.ini…'), ' in the settings panel instead. Nothing was changed.'];
    }
    return `${name}: ${error.message}`;
  }

  function showScenarioError(content) {
    scenarioError.replaceChildren(element('div', {}, content),
      element('button', { class: 'quiet small', onclick: () => { scenarioError.hidden = true; } }, 'Dismiss'));
    scenarioError.hidden = false;
  }

  // A scenario that came inside a link, read by the module for its names and
  // overrides; a mistake in it shows as for an opened file.
  async function linkedScenario(scenario) {
    const s = { ...scenario, id: nextScenarioId++ };
    try {
      return { ...s, ...described(await ask('scenario', { scenario: scenarioPayload(s) })) };
    } catch (error) {
      showScenarioError(scenarioErrorContent(s.file, error));
      return s;
    }
  }

  // The state a fragment describes, the scenario it carries read.
  async function fromFragment(hash) {
    const next = readFragment(hash, defaults, bundledScenarios);
    if (next.scenario.custom) {
      next.scenario = state?.scenario.custom && state.scenario.linkText === next.scenario.linkText
        ? state.scenario : await linkedScenario(next.scenario);
    }
    if (next.missingScenario) {
      showScenarioError(`This link names ${next.missingScenario}, which is not bundled with the page and did not travel ` +
        `in the link (a scenario file larger than ${MOST_LINK_SCENARIO_BYTES / 1024} KiB does not). Open that file again ` +
        `with Open .toml…; until then the page shows ${next.scenario.file}.`);
    }
    delete next.missingScenario;
    return next;
  }

  // --- Seed and runs ---
  seedInput.addEventListener('input', () => {
    const text = seedInput.value.trim();
    if (text === '' || /^\d{1,19}$/.test(text) && BigInt(text) <= MAX_SEED) {
      seedInput.classList.remove('invalid');
      update({ seed: text });
    } else {
      seedInput.classList.add('invalid');
      showStatus(`The seed is a whole number from 0 to ${MAX_SEED}.`, 'failed');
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
  window.addEventListener('hashchange', async () => {
    state = await fromFragment(location.hash);
    panel.setValues('a', state.a);
    panel.setValues('b', state.b);
    update({});
  });

  state = await fromFragment(location.hash);
  panel.setValues('a', state.a);
  panel.setValues('b', state.b);
  update({});
}

start();
