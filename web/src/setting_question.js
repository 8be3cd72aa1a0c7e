// The controls of the "One setting" view: what to ask (how a figure follows
// one setting, a heat map over two, or a ready question), the setting with
// its meaning, the figure by its plain name with its explanation, the
// statistic, the values, how many runs at each value, and the target. Every
// control writes into the page's state (`state.one`), so that the view's
// result follows it as the other views follow theirs.
import { element } from './format.js';

export const QUESTION_DEFAULTS = {
  mode: 'curve', setting: 'TripChance', figure: 'trips_per_minute', stat: 'mean', from: '', to: '', step: '',
  seeds: '20', targetKind: '=', target: '', setting2: 'TripCooldown', from2: '', to2: '', step2: '',
  goal: 'trip-every', number: '',
};

const MODES = [
  ['curve', 'How a figure follows one setting'],
  ['map', 'Two settings at once (a heat map)'],
  ['goal', 'A ready question'],
];

export const STATISTIC_WORDS = {
  mean: 'mean (the average over the runs)',
  median: 'median (half the runs lower, half higher)',
  p5: 'p5 (only 5 % of runs lower)',
  p95: 'p95 (only 5 % of runs higher)',
  middle: 'middle of its range',
  low: 'low end of its range',
  high: 'high end of its range',
};
export const RUN_STATISTICS = ['mean', 'median', 'p5', 'p95'];
export const RULE_STATISTICS = ['middle', 'low', 'high'];

const KIND_WORDS = { '=': 'about', '<=': 'at most', '>=': 'at least' };

let ids = 0;

function labelled(text, control) {
  control.id ||= `q-${++ids}`;
  return element('div', { class: 'question-field' }, element('label', { for: control.id }, text), control);
}

function select(test, options) {
  return element('select', { 'data-test': test }, options.map(([value, text, title]) => element('option', { value, title }, text)));
}

function box(test, size = 6) {
  return element('input', { type: 'text', inputmode: 'decimal', size: String(size), autocomplete: 'off', 'data-test': test });
}

export class SettingQuestion {
  // figures: the summary's (plain names); kit: the module's goals, ranges
  // and amounts of the rules; table: the settings by section.
  constructor({ store, figures, kit, table }) {
    Object.assign(this, { store, figures, kit });
    this.settings = table.sections.flatMap((s) => s.keys);
    const settingOptions = table.sections.map((s) => element('optgroup', { label: `[${s.name}]` },
      s.keys.map((k) => element('option', { value: k.key, title: k.meaning }, k.key))));
    this.controls = {
      mode: element('div', { class: 'modes', role: 'radiogroup', 'aria-label': 'What to ask' }, MODES.map(([value, text]) =>
        element('label', {}, element('input', { type: 'radio', name: 'one-mode', value, 'data-test': `mode-${value}` }), ` ${text}`))),
      setting: element('select', { 'data-test': 'vary' }, settingOptions),
      setting2: element('select', { 'data-test': 'vary2' }, settingOptions.map((g) => g.cloneNode(true))),
      figure: element('select', { 'data-test': 'figure' },
        element('optgroup', { label: 'Over the runs' }, figures.map((f) => element('option', { value: f.key, title: f.explain }, f.plain))),
        element('optgroup', { label: 'From the plugin\u2019s rules (nothing run)' }, kit.amounts.map((a) => element('option', { value: a.key, title: a.words }, a.words)))),
      stat: select('stat', []),
      from: box('from'), to: box('to'), step: box('step'),
      from2: box('from2'), to2: box('to2'), step2: box('step2'),
      seeds: box('seeds'),
      targetKind: select('target-kind', Object.entries(KIND_WORDS)),
      target: box('target', 8),
      goal: select('goal', kit.goals.map((g) => [g.name, g.question.replace(' N ', ' N\u2009 ')])),
      number: box('number'),
    };
    for (const [name, control] of Object.entries(this.controls)) {
      control.addEventListener(control.tagName === 'SELECT' || name === 'mode' ? 'change' : 'input', (event) => {
        const value = name === 'mode' ? event.target.value : control.value;
        this.store.set({ one: { ...this.store.state.one, [name]: value } });
      });
    }
    this.settingMeaning = element('p', { class: 'setting-meaning', id: 'one-setting-meaning' });
    this.figureExplain = element('p', { class: 'figure-explain', id: 'one-figure-explain', 'data-test': 'figure-explain' });
    this.goalNumber = element('span', { class: 'input-hint', id: 'one-goal-number' });
    this.controls.setting.setAttribute('aria-describedby', 'one-setting-meaning');
    this.controls.figure.setAttribute('aria-describedby', 'one-figure-explain');
    this.controls.number.setAttribute('aria-describedby', 'one-goal-number');
    this.controls.target.setAttribute('aria-describedby', 'one-target-hint');
    this.controls.seeds.setAttribute('aria-describedby', 'one-seeds-hint');
    const field = (text, name) => labelled(text, this.controls[name]);
    this.parts = {
      vary: element('div', { class: 'question-row' }, field('Setting', 'setting'), this.settingMeaning),
      range: element('div', { class: 'question-row range' }, field('From', 'from'), field('To', 'to'), field('Step', 'step'),
        element('span', { class: 'input-hint', 'data-test': 'range-hint' })),
      second: element('div', { class: 'question-row' }, field('Second setting', 'setting2'),
        field('From', 'from2'), field('To', 'to2'), field('Step', 'step2')),
      figure: element('div', { class: 'question-row' }, field('Figure', 'figure'), field('Statistic', 'stat'), this.figureExplain),
      target: element('div', { class: 'question-row' },
        element('span', { class: 'target-words' }, 'The value that keeps it'), field('Target', 'targetKind'), field('Value', 'target'),
        element('span', { class: 'input-hint', id: 'one-target-hint' }, 'Empty: no target. Type a number, or drag the line on the chart (the arrow keys move it too).')),
      goal: element('div', { class: 'question-row' }, field('Question', 'goal'), field('N', 'number'), this.goalNumber),
    };
    this.node = element('section', { class: 'card question', 'data-test': 'one-question' },
      element('h3', {}, 'One setting'),
      element('p', { class: 'note' }, 'How a figure moves over a setting\u2019s values, and the value that meets a target. ' +
        'Every value is tried with the same seeds (the numbers that fix every random roll), so what changes comes from the setting, not from luck.'),
      this.controls.mode, this.parts.goal, this.parts.vary, this.parts.range, this.parts.second, this.parts.figure, this.parts.target,
      element('div', { class: 'question-row' }, field('Runs at each value', 'seeds'),
        element('span', { class: 'input-hint', id: 'one-seeds-hint' }, 'More runs: steadier numbers, but slower.')));
  }

  figureOf(key) {
    return this.figures.find((f) => f.key === key) ?? null;
  }

  amountOf(key) {
    return this.kit.amounts.find((a) => a.key === key) ?? null;
  }

  render(state) {
    const q = state.one;
    const goal = this.kit.goals.find((g) => g.name === q.goal) ?? this.kit.goals[0];
    const figureKey = q.mode === 'goal' ? goal.figure : q.figure;
    const amount = this.amountOf(figureKey);
    const stats = amount ? RULE_STATISTICS : RUN_STATISTICS;
    if (this.controls.stat.dataset.for !== String(Boolean(amount))) {
      this.controls.stat.replaceChildren(...stats.map((s) => element('option', { value: s }, STATISTIC_WORDS[s])));
      this.controls.stat.dataset.for = String(Boolean(amount));
    }
    for (const [name, control] of Object.entries(this.controls)) {
      if (name === 'mode') {
        for (const radio of control.querySelectorAll('input')) radio.checked = radio.value === q.mode;
      } else if (document.activeElement !== control || control.tagName === 'SELECT') {
        control.value = name === 'stat' && !stats.includes(q.stat) ? stats[0] : q[name];
      }
    }
    // A setting the scenario fixes says so in the list; choosing it shows
    // why it cannot be varied.
    const fixed = new Set((state.scenario.overrides ?? []).map((o) => o.key));
    for (const option of [...this.controls.setting.options, ...this.controls.setting2.options]) {
      option.textContent = fixed.has(option.value) ? `${option.value} (fixed by this scenario)` : option.value;
    }
    const setting = this.settings.find((k) => k.key === (q.mode === 'goal' ? goal.setting : q.setting));
    const [low, high] = this.kit.ranges[setting.key];
    this.settingMeaning.textContent = q.mode === 'goal' ? `It varies ${setting.key}: ${setting.meaning}` : setting.meaning;
    const figure = this.figureOf(figureKey);
    this.figureExplain.replaceChildren(amount ? amount.words : figure.explain, ' ',
      element('span', { class: 'modders-label' }, `(for modders: ${figureKey})`));
    this.parts.range.querySelector('[data-test="range-hint"]').textContent =
      `Empty: ${low} to ${high}, what ${setting.key} can usefully be.`;
    this.controls.from.placeholder = String(low);
    this.controls.to.placeholder = String(high);
    this.controls.step.placeholder = String(defaultStep(low, high));
    const [low2, high2] = this.kit.ranges[q.setting2];
    this.controls.from2.placeholder = String(low2);
    this.controls.to2.placeholder = String(high2);
    this.controls.step2.placeholder = String(defaultStep(low2, high2));
    this.controls.number.placeholder = String(goal.example);
    this.goalNumber.textContent = goal.number;
    this.parts.goal.hidden = q.mode !== 'goal';
    this.parts.vary.hidden = false;
    // A ready question names its own setting: only its meaning is shown.
    this.controls.setting.parentElement.hidden = q.mode === 'goal';
    this.parts.second.hidden = q.mode !== 'map';
    this.parts.figure.hidden = q.mode === 'goal';
    this.parts.target.hidden = q.mode !== 'curve';
  }
}

// A step that puts about forty values on the curve.
export function defaultStep(low, high) {
  return Math.max(1, Math.ceil((high - low) / 40));
}
