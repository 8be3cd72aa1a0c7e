// The thirteen settings as boxes, grouped by section. Each box is tied to
// its default, its meaning and its message (aria-describedby). A box shows
// the set's value, or the text the player typed when it is not a value
// (red, with the range), or the value the open scenario fixes in its
// [overrides] (and cannot be edited then).
import { element } from './format.js';
import { SETTING_RANGE } from './ranges.js';

const KIND_HINTS = {
  modifier: 'multiplier',
  switch: '1 on · 0 off',
  duration: 'ticks',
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
    const input = element('input', {
      type: 'text', inputmode: 'numeric', id, 'data-key': k.key, spellcheck: 'false', autocomplete: 'off',
      'aria-describedby': `${id}-default ${id}-fixed ${id}-meaning ${id}-error`,
    });
    input.addEventListener('input', () => onEdit(k.key, input.value));
    const parts = {
      input,
      fixed: element('span', { class: 'setting-fixed', id: `${id}-fixed`, 'data-test': 'overridden' }),
      error: element('span', { class: 'field-error', id: `${id}-error` }),
    };
    parts.node = element('div', { class: 'setting', 'data-kind': k.kind, 'data-key': k.key },
      element('label', { for: id }, k.key),
      input,
      element('span', { class: 'setting-default', id: `${id}-default` }, `default ${k.default} · ${KIND_HINTS[k.kind] ?? ''}`),
      parts.fixed,
      element('p', { class: 'setting-meaning', id: `${id}-meaning` }, k.meaning),
      parts.error);
    parts.fallback = k.default;
    this.rows[k.key] = parts;
    return parts.node;
  }

  // values: the set's values; drafts: key -> text that is not a value;
  // overrides: key -> value fixed by `scenarioFile`; set: 'a' or 'b'.
  render({ values, drafts, overrides, scenarioFile, set }) {
    for (const [key, row] of Object.entries(this.rows)) {
      const fixed = overrides.get(key);
      const overridden = fixed !== undefined;
      const draft = overridden ? undefined : drafts[key];
      const text = overridden ? String(fixed) : draft ?? String(values[key]);
      // The box being typed in keeps its text while it means the same value.
      const typing = document.activeElement === row.input && draft === undefined && Number(row.input.value) === values[key];
      if (row.input.value !== text && !typing) row.input.value = text;
      row.input.disabled = overridden;
      row.input.classList.toggle('invalid', draft !== undefined);
      row.input.setAttribute('aria-invalid', String(draft !== undefined));
      row.error.textContent = draft !== undefined ? SETTING_RANGE : '';
      row.node.classList.toggle('overridden', overridden);
      row.node.classList.toggle('changed', values[key] !== row.fallback);
      row.fixed.textContent = overridden
        ? `set to ${fixed} by ${scenarioFile}’s [overrides]: this scenario runs with it whatever the settings say ` +
          `(set ${set.toUpperCase()} holds ${values[key]})`
        : '';
    }
  }
}
