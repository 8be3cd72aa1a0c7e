// The scenario: a bundled one, or a .toml of the player's own, read as the
// bytes the file holds so that the module's reader decides what it makes of
// them exactly as the command line does. A mistake in a file shows its line,
// column and message, and changes nothing. Beside the choice: the
// scenario's description, and notes on what a link to the page cannot
// carry and on a settings file the scenario names.
import { element, sizeText } from './format.js';
import { MOST_LINK_SCENARIO_BYTES, scenarioLinkText } from './address.js';


// What the page keeps of a scenario besides its file: the module's reading of it.
export function described(info) {
  return {
    name: info.name, description: info.description, seedText: info.seed_text, overrides: info.overrides,
    settingsFile: info.settings_file || '',
  };
}

export class ScenarioControl {
  // onOpenSettings(): open a settings file into the panel.
  // limit: the module's limit of a scenario file ({ most, text }), refused
  // here before the file is read in.
  constructor({ store, ask, status, bundled, limit, onOpenSettings }) {
    Object.assign(this, { store, ask, status, bundled, limit, nextId: 1 });
    this.select = element('select', { id: 'scenario', 'data-test': 'scenario' },
      bundled.map((s) => element('option', { value: s.file }, `${s.name} (${s.file})`)));
    this.select.addEventListener('change', () => {
      const chosen = bundled.find((s) => s.file === this.select.value);
      if (chosen) {
        this.error.hidden = true;
        store.set({ scenario: chosen });
      }
    });
    this.fileInput = element('input', { type: 'file', accept: '.toml,text/plain', hidden: true, 'data-test': 'scenario-file' });
    this.fileInput.addEventListener('change', () => {
      const file = this.fileInput.files[0];
      this.fileInput.value = '';
      if (file) this.open(file);
    });
    this.controls = [
      element('label', { for: 'scenario' }, 'Scenario'), this.select,
      element('button', { onclick: () => this.fileInput.click(), 'data-test': 'open-scenario' }, 'Open .toml…'), this.fileInput,
    ];
    this.error = element('div', { class: 'error-box', role: 'alert', 'data-test': 'scenario-error', hidden: true });
    this.linkNote = element('p', { class: 'link-note', 'data-test': 'link-note', hidden: true });
    this.settingsNote = element('p', { class: 'link-note', 'data-test': 'own-settings-note', hidden: true });
    this.onOpenSettings = onOpenSettings;
    this.description = element('p', { class: 'scenario-description' });
    this.notes = [this.error, this.linkNote, this.settingsNote, this.description];
  }

  render(state) {
    const scenario = state.scenario;
    const custom = scenario.custom;
    let option = this.select.querySelector('option[data-custom]');
    if (custom && !option) {
      option = element('option', { 'data-custom': true });
      this.select.append(option);
    }
    if (option) {
      option.textContent = custom ? `${scenario.name ?? scenario.file} (${scenario.file}, opened)` : '';
      option.value = custom ? `opened:${scenario.file}` : '';
      option.hidden = !custom;
    }
    this.select.value = custom ? option.value : scenario.file;
    this.description.textContent = scenario.description ?? '';
    const unlinked = custom && scenario.linkText === null;
    this.linkNote.hidden = !unlinked;
    if (unlinked) {
      this.linkNote.textContent = `${scenario.file} (${sizeText(scenario.bytes.length)}) does not travel in the link: ` +
        `a link holds a scenario of up to ${MOST_LINK_SCENARIO_BYTES / 1024} KiB. A link to this page brings the view, seed and ` +
        'settings; whoever follows it opens the scenario file again.';
    }
    const named = custom ? scenario.settingsFile : '';
    this.settingsNote.hidden = !named;
    if (named && this.settingsNote.dataset.for !== `${scenario.id}`) {
      this.settingsNote.dataset.for = `${scenario.id}`;
      this.settingsNote.replaceChildren(`${scenario.file} names its own settings file, ${named}. The page runs it with the ` +
        'settings on the left instead (as thornbrake-sim run --settings does); to try that file, open it there. ',
      element('button', { class: 'small', onclick: this.onOpenSettings }, `Open ${named.split(/[\\/]/).pop()}…`));
    }
  }

  // Reads the file first; a scenario with a mistake changes nothing. Once
  // read, the page runs it. `read`: the module's reading, when the page
  // already has it.
  async open(file, read = null) {
    if (file.size > this.limit.most) {
      this.showError(`${file.name} is ${sizeText(file.size)}; ${this.limit.text}. Nothing was changed.`);
      return;
    }
    const bytes = read?.bytes ?? new Uint8Array(await file.arrayBuffer());
    const scenario = { file: file.name, bytes, custom: true };
    try {
      const info = read?.info ?? await this.status.during(`Reading ${file.name}…`, () => this.ask('scenario', { scenario }));
      this.error.hidden = true;
      this.store.set({ scenario: { ...scenario, id: this.nextId++, linkText: scenarioLinkText(bytes), ...described(info) }, seed: '',
        drafts: withoutKey(this.store.state.drafts, 'seed') });
    } catch (error) {
      this.showError(this.errorContent(file.name, error));
    }
  }

  errorContent(name, error) {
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

  showError(content) {
    this.error.replaceChildren(element('div', {}, content),
      element('button', { class: 'quiet small', onclick: () => { this.error.hidden = true; } }, 'Dismiss'));
    this.error.hidden = false;
  }

  // A scenario that came inside a link, read by the module for its names
  // and overrides; a mistake in it shows as for an opened file.
  async linked(scenario) {
    const s = { ...scenario, id: this.nextId++ };
    try {
      return { ...s, ...described(await this.ask('scenario', { scenario: { file: s.file, bytes: s.bytes } })) };
    } catch (error) {
      this.showError(this.errorContent(s.file, error));
      return s;
    }
  }

  // A link names a scenario that neither is bundled nor travelled in it.
  missing(named, shown) {
    this.showError(`This link names ${named}, which is not bundled with the page and did not travel ` +
      `in the link (a scenario file larger than ${MOST_LINK_SCENARIO_BYTES / 1024} KiB does not). Open that file again ` +
      `with Open .toml…; until then the page shows ${shown}.`);
  }
}

function withoutKey(object, key) {
  const { [key]: _, ...rest } = object;
  return rest;
}
