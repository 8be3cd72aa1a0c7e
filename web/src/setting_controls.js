// The thirteen settings as boxes, grouped by section; the five on/off
// settings as switches. Each control is tied to its default, its meaning and
// its message (aria-describedby). A box shows the set's value, or the text
// the player typed when it is not a value (red, with the range), or the
// value the open scenario fixes in its [overrides] (and cannot be edited
// then). A switch read from a file as another number than 0 or 1 (2) is on,
// says so, and keeps that number until the player flips it.
import { element } from './format.js';
import { SETTING_RANGE } from './ranges.js';

const KIND_HINTS = {
  modifier: 'multiplier',
  switch: 'a switch',
  duration: 'times',
  percent: 'percent',
  seconds: 'seconds',
};

export class SettingControls {
  // onEdit(key, text): the player typed `text` into the box of `key`.
  constructor(table, onEdit) {
    this.rows = {};
    this.node = element('div', { class: 'setting-sections' }, table.sections.map((section) => element('fieldset', { class: 'section' },
      element('legend', {}, `[${section.name}]`),
      section.keys.map((k) => this.row(k, onEdit)))));
  }

  row(k, onEdit) {
    const id = `setting-${k.key}`;
    const isSwitch = k.kind === 'switch';
    const input = element('input', {
      type: isSwitch ? 'checkbox' : 'text', role: isSwitch ? 'switch' : null, inputmode: isSwitch ? null : 'numeric',
      id, 'data-key': k.key, spellcheck: isSwitch ? null : 'false', autocomplete: 'off',
      'aria-describedby': `${id}-default ${id}-fixed ${id}-meaning ${id}-error`,
    });
    if (isSwitch) input.addEventListener('change', () => onEdit(k.key, input.checked ? '1' : '0'));
    else input.addEventListener('input', () => onEdit(k.key, input.value));
    const parts = {
      input,
      isSwitch,
      state: isSwitch ? element('span', { class: 'switch-state', 'aria-hidden': 'true' }) : null,
      fixed: element('span', { class: 'setting-fixed', id: `${id}-fixed`, 'data-test': 'overridden' }),
      error: element('span', { class: 'field-error', id: `${id}-error` }),
    };
    const defaultWords = isSwitch ? `default ${k.default !== 0 ? 'on' : 'off'} · ${KIND_HINTS.switch}` : `default ${k.default} · ${KIND_HINTS[k.kind] ?? ''}`;
    parts.node = element('div', { class: 'setting', 'data-kind': k.kind, 'data-key': k.key },
      element('label', { for: id }, k.key),
      isSwitch ? element('span', { class: 'switch' }, input, element('span', { class: 'switch-track', 'aria-hidden': 'true' }), parts.state) : input,
      element('span', { class: 'setting-default', id: `${id}-default` }, defaultWords),
      parts.fixed,
      element('p', { class: 'setting-meaning', id: `${id}-meaning` }, k.meaning),
      parts.error);
    parts.fallback = k.default;
    this.rows[k.key] = parts;
    return parts.node;
  }

  // A switch shows on for any number but 0; its value attribute keeps the
  // number itself.
  renderSwitch(row, value, overridden) {
    row.input.checked = value !== 0;
    row.input.value = String(value);
    row.input.disabled = overridden;
    row.state.textContent = value !== 0 ? 'on' : 'off';
    row.error.textContent = value !== 0 && value !== 1
      ? `${value} in your file: on. Save keeps ${value} unless you flip the switch.` : '';
    row.error.classList.toggle('note-only', row.error.textContent !== '');
  }

  // values: the set's values; drafts: key -> text that is not a value;
  // overrides: key -> value fixed by `scenarioFile`; set: 'a' or 'b'.
  render({ values, drafts, overrides, scenarioFile, set }) {
    for (const [key, row] of Object.entries(this.rows)) {
      const fixed = overrides.get(key);
      const overridden = fixed !== undefined;
      const draft = overridden ? undefined : drafts[key];
      row.node.classList.toggle('overridden', overridden);
      row.node.classList.toggle('changed', values[key] !== row.fallback);
      row.fixed.textContent = overridden
        ? `set to ${fixed} by ${scenarioFile}’s [overrides]: this scenario runs with it whatever the settings say ` +
          `(set ${set.toUpperCase()} holds ${values[key]})`
        : '';
      if (row.isSwitch) {
        this.renderSwitch(row, overridden ? fixed : values[key], overridden);
        continue;
      }
      const text = overridden ? String(fixed) : draft ?? String(values[key]);
      // The box being typed in keeps its text while it means the same value.
      const typing = document.activeElement === row.input && draft === undefined && Number(row.input.value) === values[key];
      if (row.input.value !== text && !typing) row.input.value = text;
      row.input.disabled = overridden;
      row.input.classList.toggle('invalid', draft !== undefined);
      row.input.setAttribute('aria-invalid', String(draft !== undefined));
      row.error.textContent = draft !== undefined ? SETTING_RANGE : '';
    }
  }
}
