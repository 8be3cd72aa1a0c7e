// Thornbrake Preview: the page. Everything it shows comes from the wasm
// module in the workers; the page only arranges it. This file lays the page
// out and connects its parts through the one store of the page's state.
import './styles.css';
import { PreviewClient } from './client.js';
import { Store } from './store.js';
import { readFragment, writeFragment } from './address.js';
import { StatusLine } from './status_line.js';
import { SettingsPanel } from './settings_panel.js';
import { ScenarioControl, described } from './scenario_control.js';
import { RunInputs, blockers } from './run_inputs.js';
import { FileIntake } from './file_intake.js';
import { catchDrops } from './drop.js';
import { tabList } from './tabs.js';
import { RunView } from './run_view.js';
import { CompareView } from './compare_view.js';
import { StatsView } from './stats_view.js';
import { OneSettingView } from './one_setting_view.js';
import { ViewRunner } from './view_runner.js';
import { element } from './format.js';

/* global THORNBRAKE_VERSION */
const client = new PreviewClient();
// What the page last showed and every request it made (its type, and
// whether the page showed itself busy when it asked), for the browser tests
// and for anyone curious in the developer tools.
const exposed = { client, last: {}, requests: [] };
window.thornbrakePreview = exposed;

const VIEW_TITLES = { run: 'One run', compare: 'Compare A · B', stats: 'Many seeds', one: 'One setting' };

function ask(type, payload, onProgress) {
  exposed.requests.push({ type, busy: document.body.dataset.state === 'busy' });
  const answer = client.request(type, payload, onProgress);
  answer.cancel = () => client.cancel(answer.id);
  return answer;
}

// Hands `text` to the player as a download named `name`.
function download(text, name) {
  const link = element('a', { href: URL.createObjectURL(new Blob([text], { type: 'text/plain' })), download: name });
  document.body.append(link);
  link.click();
  link.remove();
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
  const { bundled, table, kit } = init;
  const defaults = {};
  for (const section of table.sections) for (const k of section.keys) defaults[k.key] = k.default;
  const bundledScenarios = bundled.scenarios.map((s) => ({ file: s.file, text: s.text, ...described(s) }));

  const store = new Store({ fragmentOf: (state) => writeFragment(state, defaults), fromFragment: (hash) => fromFragment(hash) });
  const status = new StatusLine({ onStop: () => runner.stop(), onRunAgain: () => runner.refresh(true) });
  const settingsRoot = element('aside', { class: 'settings', 'data-test': 'settings', 'aria-label': 'Settings' });
  const panel = new SettingsPanel(settingsRoot, { table, store, ask, defaults, save: download });
  const scenarios = new ScenarioControl({
    store, ask, status, bundled: bundledScenarios, limit: bundled.input_limits.scenario, onOpenSettings: () => panel.openFile(),
  });
  const inputs = new RunInputs(store);
  panel.intake = new FileIntake({ ask, scenarios, settings: panel, status, limit: bundled.input_limits.settings });
  const shared = { figures: bundled.figures, limits: bundled.limits, ask };
  const views = {
    run: new RunView(shared), compare: new CompareView(shared), stats: new StatsView(shared),
    one: new OneSettingView({ ...shared, store, kit, table }),
  };
  const viewTabs = tabList({
    label: 'Views', className: 'view-tabs',
    tabs: Object.entries(VIEW_TITLES).map(([view, title]) => ({ value: view, title, panel: views[view].node, attributes: { 'data-view': view } })),
    onChoose: (view) => store.set({ view }),
  });
  const runner = new ViewRunner({ client, store, views, status, blockers, exposed, ask });

  app.replaceChildren(
    element('header', { class: 'top' },
      element('h1', {}, 'Thornbrake Preview'),
      element('p', { class: 'tagline' }, 'Try a Thornbrake.ini before you play: the plugin\u2019s own code runs here, in your browser, against a simulated walk and ride.'),
      element('span', { class: 'version' }, THORNBRAKE_VERSION ? `version ${THORNBRAKE_VERSION}` : '')),
    element('div', { class: 'layout' },
      settingsRoot,
      element('main', {},
        element('div', { class: 'controls' }, scenarios.controls, inputs.controls),
        viewTabs.node, ...scenarios.notes, status.node,
        ...Object.values(views).map((v) => v.node))));
  catchDrops(window, (file) => panel.intake.take(file));

  // The state a fragment describes, the scenario it carries read.
  async function fromFragment(hash) {
    const next = readFragment(hash, defaults, bundledScenarios);
    const current = store.state;
    if (next.scenario.custom) {
      next.scenario = current?.scenario.custom && current.scenario.linkText === next.scenario.linkText
        ? current.scenario : await scenarios.linked(next.scenario);
    }
    if (next.missingScenario) scenarios.missing(next.missingScenario, next.scenario.file);
    delete next.missingScenario;
    return { set: current?.set ?? 'a', drafts: {}, reports: { a: null, b: null }, ...next };
  }

  store.subscribe((state) => {
    panel.render(state);
    scenarios.render(state);
    inputs.render(state);
    // Only the view shown asks what the settings do; the other catches up when shown.
    views[state.view].effects?.render(state);
    views.one.render(state);
    viewTabs.show(state.view);
    document.body.dataset.shownView = state.view;
  });
  store.start(await fromFragment(location.hash));
}

start();
