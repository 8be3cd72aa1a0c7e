// "Your settings next to the defaults": what the plants do with the values in
// the panel, in sentences the module makes from the plugin's rules, the
// changed ones first and the surprising ones marked. It follows the values
// as the player types, without waiting for a run: asking is quick, and an
// answer that is no longer for the values shown is dropped.
import { element } from './format.js';

const SET_NAMES = { a: 'A', b: 'B' };

// The values a run of `set` uses: the panel's, with what the scenario's
// [overrides] fix on top.
function valuesOf(state, set) {
  const values = { ...state[set] };
  for (const o of state.scenario.overrides ?? []) values[o.key] = o.value;
  return values;
}

function lineItem(line) {
  return element('li', { class: `effect${line.changed ? ' changed' : ''}${line.warning ? ' warning' : ''}`, 'data-key': line.key },
    line.warning ? element('span', { class: 'mark warning-mark' }, 'Take care: ') : null,
    element('span', { class: 'effect-text' }, line.text));
}

// brief: the lines as with the defaults wait behind a click (two sets side by side).
function renderLines(root, effects, { title, overrides, draft, brief }) {
  // Changed first, each group in the module's order.
  const same = effects.lines.filter((l) => !l.changed);
  const lines = [...effects.lines.filter((l) => l.changed), ...(brief ? [] : same)];
  const changed = effects.lines.length - same.length;
  root.replaceChildren(...[
    element('h3', {}, title),
    element('p', { class: 'note' }, changed
      ? `${changed === 1 ? 'One line differs' : `${changed} lines differ`} from the defaults: ${changed === 1 ? 'it comes' : 'they come'} first, with the default amounts beside them. Amounts are per touch.`
      : 'Every line is as with the defaults. Amounts are per touch.'),
    overrides.length ? element('p', { class: 'note' },
      `With ${overrides.map((o) => `${o.key}=${o.value}`).join(', ')}, which this scenario fixes.`) : null,
    draft ? element('p', { class: 'note stale-effects' }, 'A box holds something that is not a value: these lines are for the last values.') : null,
    lines.length ? element('ul', { class: 'effect-lines', 'data-test': 'effect-lines' }, lines.map(lineItem)) : null,
    brief && same.length ? element('details', { class: 'same-lines' },
      element('summary', {}, `The ${same.length} lines as with the defaults`),
      element('ul', { class: 'effect-lines' }, same.map(lineItem))) : null,
    element('details', { class: 'modders' },
      element('summary', {}, 'For modders: the rules behind each line'),
      element('dl', { class: 'effect-rules' }, effects.lines.map((l) => [element('dt', {}, l.key), element('dd', {}, l.modders)]))),
  ].filter(Boolean));
}

export class EffectsView {
  // sets: which sets it shows ('a', or 'a' and 'b'); ask: the page's requests.
  constructor(sets, ask) {
    this.sets = sets;
    this.ask = ask;
    this.cards = Object.fromEntries(sets.map((set) => [set, element('section', { class: 'card effects', 'data-test': `effects-${set}`, 'aria-live': 'polite' })]));
    this.node = sets.length > 1 ? element('div', { class: 'pair' }, Object.values(this.cards)) : this.cards[sets[0]];
    this.shown = {};
  }

  async render(state) {
    for (const set of this.sets) {
      const values = valuesOf(state, set);
      const key = JSON.stringify(values);
      const draft = Object.keys(state.drafts).some((box) => box.startsWith(`${set}.`));
      const overrides = state.scenario.overrides ?? [];
      const title = this.sets.length > 1 ? `Settings ${SET_NAMES[set]} next to the defaults` : 'Your settings next to the defaults';
      const view = { title, overrides, draft, brief: this.sets.length > 1 };
      const shown = this.shown[set];
      if (shown?.key === key) {
        if (shown.effects && JSON.stringify(shown.view) !== JSON.stringify(view)) renderLines(this.cards[set], shown.effects, view);
        shown.view = view;
        continue;
      }
      const asked = { key, view, effects: null };
      this.shown[set] = asked;
      this.cards[set].dataset.state = 'busy';
      try {
        const { effects } = await this.ask('effects', { values });
        if (this.shown[set] !== asked) continue;
        asked.effects = effects;
        renderLines(this.cards[set], effects, asked.view);
        this.cards[set].dataset.state = 'done';
      } catch (error) {
        if (this.shown[set] !== asked) continue;
        this.cards[set].dataset.state = 'failed';
        this.cards[set].replaceChildren(element('p', { class: 'error' }, `What these settings do could not be worked out: ${error.message}`));
      }
    }
  }
}
