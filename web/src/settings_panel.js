// The settings panel: sets A and B of the thirteen settings, opening a
// Thornbrake.ini (or dropping one anywhere on the page) to read it as the
// plugin does, saving the set shown as a commented Thornbrake.ini, Defaults
// and copying the other set. Defaults, opening a file and copying replace
// the values as a whole: each is a step Undo (or the browser's Back) takes
// back. A box that holds no value blocks Save, which names it.
import { element } from './format.js';
import { readSettingValue } from './ranges.js';
import { SettingControls } from './setting_controls.js';
import { renderReport } from './settings_report.js';
import { tabList } from './tabs.js';

const SET_NAMES = { a: 'A', b: 'B' };

// The boxes of `set` that hold no value: [[key, text]].
export function draftsOf(drafts, set) {
  return Object.entries(drafts).filter(([k]) => k.startsWith(`${set}.`)).map(([k, text]) => [k.slice(2), text]);
}

function withoutSet(drafts, set) {
  return Object.fromEntries(Object.entries(drafts).filter(([k]) => !k.startsWith(`${set}.`)));
}

export class SettingsPanel {
  // intake: takes a file given to the panel; save(text): hands a file to
  // the player.
  constructor(root, { table, store, ask, defaults, save }) {
    Object.assign(this, { root, store, ask, defaults, save });
    this.intake = null;
    this.controls = new SettingControls(table, (key, text) => this.edit(key, text));
    this.controls.node.id = 'settings-values';
    this.tabs = tabList({
      label: 'Settings set', className: 'set-tabs',
      tabs: ['a', 'b'].map((set) => ({
        value: set, title: `Settings ${SET_NAMES[set]}`, panel: this.controls.node,
        attributes: { class: 'set-tab', 'data-set': set },
      })),
      onChoose: (set) => store.set({ set }),
    });
    this.controls.node.removeAttribute('aria-labelledby');
    this.controls.node.setAttribute('aria-label', 'The values of the set chosen above');
    this.fileInput = element('input', {
      type: 'file', accept: '.ini,text/plain', hidden: true, 'data-test': 'settings-file',
      onchange: () => {
        const file = this.fileInput.files[0];
        this.fileInput.value = '';
        if (file) this.intake.take(file);
      },
    });
    this.copyButton = element('button', { class: 'quiet', onclick: () => this.copyOther(), 'data-test': 'copy-settings' }, '');
    this.saveNote = element('p', { class: 'save-note error', role: 'alert', 'data-test': 'save-note', hidden: true });
    this.undoText = element('span', {});
    this.undoLine = element('p', { class: 'undo-line', 'data-test': 'undo', hidden: true }, this.undoText, ' ',
      element('button', { class: 'small', onclick: () => store.undo(), 'data-test': 'undo-button' }, 'Undo'));
    this.report = element('div', { class: 'check-report', 'data-test': 'check-report', hidden: true });
    root.replaceChildren(
      element('h2', {}, 'Settings'),
      this.tabs.node,
      element('div', { class: 'settings-actions' },
        element('button', { onclick: () => this.openFile(), 'data-test': 'open-settings' }, 'Open Thornbrake.ini…'),
        element('button', { onclick: () => this.saveSet(), 'data-test': 'save-settings' }, 'Save Thornbrake.ini'),
        element('button', { class: 'quiet', onclick: () => this.reset(), 'data-test': 'reset-settings' }, 'Defaults'),
        this.copyButton, this.fileInput),
      element('p', { class: 'where-note', 'data-test': 'where-note' },
        'Save gives you Thornbrake.ini: put it in the game\u2019s folder, next to the game\u2019s executable (the folder the game starts in). ',
        'The plugin reads it from there even when your ASI loader takes Thornbrake.asi from a scripts or plugins folder: ',
        'a copy beside the .asi there is not read, and the plugin then uses every default. Restart the game after changing it.'),
      this.saveNote, this.undoLine,
      element('p', { class: 'drop-hint' }, 'Drop a Thornbrake.ini anywhere on the page to read it as the plugin does (a scenario .toml dropped opens as the scenario).'),
      this.report, this.controls.node);
  }

  openFile() {
    this.fileInput.click();
  }

  render(state) {
    const set = state.set;
    this.root.dataset.set = set;
    this.tabs.show(set);
    this.copyButton.textContent = `Copy ${set === 'a' ? 'B' : 'A'} here`;
    this.controls.render({
      values: state[set], set, scenarioFile: state.scenario.file,
      drafts: Object.fromEntries(draftsOf(state.drafts, set)),
      overrides: new Map((state.scenario.overrides ?? []).map((o) => [o.key, o.value])),
    });
    // Drawn again only when it changes: an open "For modders" stays open.
    if (state.reports[set] !== this.shownReport) {
      this.shownReport = state.reports[set];
      renderReport(this.report, this.shownReport, () => this.store.set({ reports: { ...this.store.state.reports, [set]: null } }));
    }
    const undo = this.store.undoable();
    this.undoLine.hidden = !undo;
    if (undo) this.undoText.textContent = undo.words;
    if (!draftsOf(state.drafts, set).length) this.saveNote.hidden = true;
  }

  // A box typed in: its value, or its text kept as a draft that blocks runs
  // and Save until it is a value.
  edit(key, text) {
    const state = this.store.state;
    const set = state.set;
    const read = readSettingValue(text);
    const drafts = { ...state.drafts };
    if (read.error) {
      drafts[`${set}.${key}`] = text;
      this.store.set({ drafts });
      return;
    }
    delete drafts[`${set}.${key}`];
    this.store.set({ [set]: { ...state[set], [key]: read.value }, drafts, reports: this.edited(state, set) });
  }

  // The report of the file last opened into `set` now describes that file,
  // no longer the values.
  edited(state, set) {
    const report = state.reports[set];
    return report?.kind === 'read' ? { ...state.reports, [set]: { ...report, edited: true } } : state.reports;
  }

  replace(values, { report, words }) {
    const state = this.store.state;
    const set = state.set;
    this.store.set({
      [set]: { ...this.defaults, ...values },
      drafts: withoutSet(state.drafts, set),
      reports: { ...state.reports, [set]: report === undefined ? this.edited(state, set)[set] : report },
    }, { undo: words(SET_NAMES[set]) });
  }

  reset() {
    this.replace(this.defaults, { report: null, words: (set) => `Set ${set} is back to the defaults.` });
  }

  copyOther() {
    const other = this.store.state.set === 'a' ? 'b' : 'a';
    this.replace(this.store.state[other], { words: (set) => `Set ${set} now holds a copy of set ${SET_NAMES[other]}.` });
  }

  // A settings file read by the plugin's reader into the set shown.
  read(name, check) {
    const values = Object.fromEntries(check.readings.map((r) => [r.key, r.value]));
    this.replace(values, { report: { kind: 'read', name, check }, words: (set) => `Set ${set} now holds the values read from ${name}.` });
  }

  refuse(name, message, check = null) {
    const state = this.store.state;
    this.store.set({ reports: { ...state.reports, [state.set]: { kind: 'refused', name, message, check } } });
  }

  async saveSet() {
    const state = this.store.state;
    const set = state.set;
    const invalid = draftsOf(state.drafts, set);
    if (invalid.length) {
      this.saveNote.textContent = `Not saved: ${invalid.map(([key, text]) => `${key} holds “${text}”`).join(', ')}, ` +
        `which ${invalid.length === 1 ? 'is' : 'are'} not a value. Correct ${invalid.length === 1 ? 'it' : 'them'} first.`;
      this.saveNote.hidden = false;
      return;
    }
    this.saveNote.hidden = true;
    const { text } = await this.ask('settingsFile', { values: state[set] });
    this.save(text, 'Thornbrake.ini');
  }
}
