// The thirteen settings as controls, grouped by section, for set A and set B;
// opening or dropping a Thornbrake.ini (read by the plugin's own reader in
// the module) and saving the edited set as a commented Thornbrake.ini. A
// setting the scenario fixes in its [overrides] shows the scenario's value
// and cannot be edited while that scenario is open.
import { element, formatFixed } from './format.js';

const INT_MIN = -2147483648;
const INT_MAX = 2147483647;
// A settings file is a few hundred bytes; anything this large is not one.
const MOST_SETTINGS_BYTES = 16 * 1024 * 1024;

const KIND_HINTS = {
  modifier: 'multiplier',
  switch: '1 on · 0 off',
  duration: 'ticks',
  percent: 'percent',
  seconds: 'seconds',
};

export class SettingsPanel {
  // table: the settings table from the module; onChange(set, values);
  // onOpen(bytes, name): check-settings on a file; onScenario(file): a
  // scenario file given to the panel; onSave(set, values).
  constructor(root, table, { onChange, onOpen, onScenario, onSave }) {
    this.root = root;
    this.table = table;
    this.onChange = onChange;
    this.onOpen = onOpen;
    this.onScenario = onScenario;
    this.onSave = onSave;
    this.overrides = new Map();
    this.overridingFile = '';
    this.defaults = {};
    for (const section of table.sections) for (const k of section.keys) this.defaults[k.key] = k.default;
    this.sets = { a: { ...this.defaults }, b: { ...this.defaults } };
    this.active = 'a';
    this.inputs = {};
    this.build();
  }

  build() {
    const tabs = element('div', { class: 'set-tabs', role: 'tablist' },
      ['a', 'b'].map((set) => element('button', {
        class: 'set-tab', role: 'tab', 'data-set': set, 'aria-selected': String(set === this.active),
        onclick: () => this.show(set),
      }, `Settings ${set.toUpperCase()}`)));
    this.fileInput = element('input', {
      type: 'file', accept: '.ini,text/plain', hidden: true, 'data-test': 'settings-file',
      onchange: () => { if (this.fileInput.files[0]) this.take(this.fileInput.files[0]); this.fileInput.value = ''; },
    });
    const actions = element('div', { class: 'settings-actions' },
      element('button', { onclick: () => this.fileInput.click(), 'data-test': 'open-settings' }, 'Open Thornbrake.ini…'),
      element('button', { onclick: () => this.onSave(this.active, { ...this.sets[this.active] }), 'data-test': 'save-settings' }, 'Save Thornbrake.ini'),
      element('button', { class: 'quiet', onclick: () => this.reset(), 'data-test': 'reset-settings' }, 'Defaults'),
      this.fileInput);
    this.copyButton = element('button', { class: 'quiet', onclick: () => this.copyOther(), 'data-test': 'copy-settings' }, '');
    actions.append(this.copyButton);
    this.report = element('div', { class: 'check-report', 'data-test': 'check-report', hidden: true });
    const sections = this.table.sections.map((section) => element('fieldset', { class: 'section' },
      element('legend', {}, `[${section.name}]`),
      section.keys.map((k) => this.control(k))));
    this.root.replaceChildren(
      element('h2', {}, 'Settings'),
      tabs, actions,
      element('p', { class: 'drop-hint' }, 'Drop a Thornbrake.ini here to read it as the plugin does (a scenario .toml dropped here opens as the scenario).'),
      this.report, ...sections);
    this.root.addEventListener('dragover', (event) => { event.preventDefault(); this.root.classList.add('dropping'); });
    this.root.addEventListener('dragleave', () => this.root.classList.remove('dropping'));
    this.root.addEventListener('drop', (event) => {
      event.preventDefault();
      this.root.classList.remove('dropping');
      const file = event.dataTransfer.files[0];
      if (file) this.take(file);
    });
    this.show(this.active);
  }

  control(k) {
    const input = element('input', {
      type: 'text', inputmode: 'numeric', id: `setting-${k.key}`, 'data-key': k.key, spellcheck: 'false',
      autocomplete: 'off',
    });
    const message = element('span', { class: 'field-error', role: 'alert' });
    const fixed = element('span', { class: 'setting-fixed', 'data-test': 'overridden' });
    input.addEventListener('input', () => {
      const text = input.value.trim();
      const value = /^[+-]?\d+$/.test(text) ? Number(text) : NaN;
      if (!Number.isSafeInteger(value) || value < INT_MIN || value > INT_MAX) {
        input.classList.add('invalid');
        message.textContent = `a whole number from ${INT_MIN} to ${INT_MAX}`;
        return;
      }
      input.classList.remove('invalid');
      message.textContent = '';
      this.sets[this.active][k.key] = value;
      this.markChanged(k.key);
      this.markEdited(this.active);
      this.onChange(this.active, { ...this.sets[this.active] });
    });
    this.inputs[k.key] = input;
    return element('div', { class: 'setting', 'data-kind': k.kind, 'data-key': k.key },
      element('label', { for: input.id }, k.key),
      input,
      element('span', { class: 'setting-default' }, `default ${k.default} · ${KIND_HINTS[k.kind] ?? ''}`),
      fixed,
      element('p', { class: 'setting-meaning' }, k.meaning),
      message);
  }

  markChanged(key) {
    this.inputs[key].closest('.setting').classList.toggle('changed', this.sets[this.active][key] !== this.defaults[key]);
  }

  // The settings the open scenario fixes: [{key, value}], and its file name.
  setOverrides(overrides, scenarioFile) {
    this.overrides = new Map(overrides.map((o) => [o.key, o.value]));
    this.overridingFile = scenarioFile;
    this.showOverrides();
  }

  showOverrides() {
    for (const [key, input] of Object.entries(this.inputs)) {
      const row = input.closest('.setting');
      const fixed = row.querySelector('.setting-fixed');
      const overridden = this.overrides.has(key);
      const was = row.classList.contains('overridden');
      row.classList.toggle('overridden', overridden);
      input.disabled = overridden;
      if (overridden) {
        input.value = String(this.overrides.get(key));
        input.classList.remove('invalid');
        row.querySelector('.field-error').textContent = '';
        fixed.textContent = `set to ${this.overrides.get(key)} by ${this.overridingFile}’s [overrides]: ` +
          `this scenario runs with it whatever the settings say (set ${this.active.toUpperCase()} holds ${this.sets[this.active][key]})`;
      } else {
        if (was) input.value = String(this.sets[this.active][key]);
        fixed.textContent = '';
      }
    }
  }

  show(set) {
    this.active = set;
    for (const tab of this.root.querySelectorAll('.set-tab')) tab.setAttribute('aria-selected', String(tab.dataset.set === set));
    this.root.dataset.set = set;
    for (const [key, input] of Object.entries(this.inputs)) {
      input.value = String(this.sets[set][key]);
      input.classList.remove('invalid');
      input.closest('.setting').querySelector('.field-error').textContent = '';
      this.markChanged(key);
    }
    this.copyButton.textContent = `Copy ${set === 'a' ? 'B' : 'A'} here`;
    this.showOverrides();
    this.renderReport();
  }

  setValues(set, values) {
    this.sets[set] = { ...this.defaults, ...values };
    if (set === this.active) this.show(set);
  }

  reset() {
    this.showReport(this.active, null);
    this.setValues(this.active, this.defaults);
    this.onChange(this.active, { ...this.sets[this.active] });
  }

  copyOther() {
    const other = this.active === 'a' ? 'b' : 'a';
    this.setValues(this.active, this.sets[other]);
    this.markEdited(this.active);
    this.onChange(this.active, { ...this.sets[this.active] });
  }

  // A file given to the panel: a scenario goes to the page, anything else is
  // read as a settings file.
  take(file) {
    if (/\.toml$/i.test(file.name)) this.onScenario(file);
    else this.open(file);
  }

  async open(file) {
    const set = this.active;
    if (file.size > MOST_SETTINGS_BYTES) {
      this.showError(set, `${file.name} is ${formatFixed(file.size / 1048576, 1)} MiB: far too large for a settings file (the page reads up to 16 MiB). Nothing was changed.`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    try {
      const check = await this.onOpen(bytes, file.name);
      const values = {};
      for (const r of check.readings) values[r.key] = r.value;
      this.setValues(set, values);
      this.showCheck(set, file.name, check);
      this.onChange(set, { ...this.sets[set] });
    } catch (error) {
      this.showError(set, `${file.name}: ${error.message}. Nothing was changed.`);
    }
  }

  showCheck(set, name, check) {
    const fromFile = check.readings.filter((r) => r.line !== 0).length;
    const warnings = check.warnings.length;
    this.showReport(set, { name, nodes: [
      element('p', { class: 'check-summary' },
        element('strong', {}, name), `: ${fromFile} of ${check.readings.length} values read from the file, `,
        `${check.readings.length - fromFile} default${check.readings.length - fromFile === 1 ? '' : 's'}; `,
        element('span', { class: warnings ? 'warn' : 'ok' }, warnings ? `${warnings} warning${warnings === 1 ? '' : 's'}` : 'no warnings')),
      warnings ? element('ul', { class: 'check-warnings' }, check.warnings.map((w) =>
        element('li', {}, w.line ? element('span', { class: 'line' }, `line ${w.line}`) : null, w.message))) : null,
      element('details', {}, element('summary', {}, 'As check-settings prints it'), element('pre', { 'data-test': 'check-text' }, check.text)),
    ] });
  }

  showError(set, message) {
    this.showReport(set, { nodes: [element('p', { class: 'error' }, message)] });
  }

  // A report of a file read into `set`: { name (of a settings file read),
  // nodes, edited (the values were changed since) }, or null for none.
  showReport(set, report) {
    this.reports ??= {};
    this.reports[set] = report;
    if (set === this.active) this.renderReport();
  }

  // The values of `set` were edited: its file's report now describes the
  // file, no longer the values.
  markEdited(set) {
    const report = this.reports?.[set];
    if (report?.name && !report.edited) {
      report.edited = true;
      if (set === this.active) this.renderReport();
    }
  }

  renderReport() {
    const report = this.reports?.[this.active];
    this.report.hidden = !report;
    if (!report) {
      this.report.replaceChildren();
      return;
    }
    this.report.toggleAttribute('data-edited', Boolean(report.edited));
    this.report.replaceChildren(
      ...(report.edited ? [element('p', { class: 'report-edited' },
        `Edited since: this describes ${report.name} as it was opened, not the values below.`)] : []),
      ...report.nodes.filter(Boolean),
      element('button', { class: 'quiet small', onclick: () => this.showReport(this.active, null) }, 'Hide'));
  }
}
