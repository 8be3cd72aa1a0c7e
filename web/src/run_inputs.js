// The seed and the number of runs. A box's text that is not a value stays
// as typed, red, with its range, and holds back every run until it is
// corrected; the page never shows another value in its place.
import { element } from './format.js';
import { RUNS_RANGE, SEED_RANGE, SETTING_RANGE, readRuns, readSeed } from './ranges.js';

const BOXES = {
  seed: { read: readSeed, range: SEED_RANGE, label: 'Seed', size: '20', shown: (state) => state.seed,
    hint: 'Seed: the number that fixes every random roll of a run; the same seed gives the same run. Empty: the scenario\u2019s own.' },
  runs: { read: readRuns, range: RUNS_RANGE, label: 'Runs', size: '6', shown: (state) => String(state.runs),
    hint: 'How many runs, one seed after another.' },
};

export class RunInputs {
  constructor(store) {
    this.store = store;
    this.boxes = {};
    for (const [name, box] of Object.entries(BOXES)) {
      const input = element('input', {
        id: name, type: 'text', inputmode: 'numeric', size: box.size, 'data-test': name, autocomplete: 'off',
        'aria-describedby': `${name}-hint`,
      });
      input.addEventListener('input', () => this.edit(name, input.value));
      // The seed is a word players do not know: its explanation stands beside it.
      const hint = element('span', { class: name === 'seed' ? 'input-hint' : 'visually-hidden', id: `${name}-hint`, 'data-test': `${name}-hint` }, box.hint);
      this.boxes[name] = { input, hint };
    }
    this.controls = [
      element('label', { for: 'seed' }, 'Seed'), this.boxes.seed.input, this.boxes.seed.hint,
      element('span', { class: 'runs-control' }, element('label', { for: 'runs' }, 'Runs'), this.boxes.runs.input, this.boxes.runs.hint),
    ];
  }

  edit(name, text) {
    const state = this.store.state;
    const read = BOXES[name].read(text);
    const drafts = { ...state.drafts };
    if (read.error) {
      drafts[name] = text;
      this.store.set({ drafts });
    } else {
      delete drafts[name];
      this.store.set({ [name]: read.value, drafts });
    }
  }

  render(state) {
    for (const [name, { input }] of Object.entries(this.boxes)) {
      const draft = state.drafts[name];
      const text = draft ?? BOXES[name].shown(state);
      // The box being typed in keeps its text while it means the same value.
      const typing = document.activeElement === input && draft === undefined && BOXES[name].read(input.value).value === BOXES[name].read(text).value;
      if (input.value !== text && !typing) input.value = text;
      input.classList.toggle('invalid', draft !== undefined);
      input.setAttribute('aria-invalid', String(draft !== undefined));
    }
    const seedText = state.scenario.seedText;
    this.boxes.seed.input.placeholder = seedText !== undefined ? `${seedText} (scenario\u2019s)` : 'scenario\u2019s';
  }
}

// Which boxes the result of each view depends on.
const NEEDED = {
  run: (box) => box === 'seed' || box.startsWith('a.'),
  compare: (box) => box !== 'runs',
  stats: (box) => !box.startsWith('b.'),
  one: (box) => box !== 'runs' && !box.startsWith('b.'),
};

// The sentence naming every box the view shown needs that holds no value, or null.
export function blockers(state) {
  const named = Object.entries(state.drafts).filter(([box]) => NEEDED[state.view](box)).map(([box, text]) => {
    const [set, key] = box.includes('.') ? box.split('.') : [null, box];
    const range = set ? SETTING_RANGE : BOXES[box].range;
    return `${set ? `${key} in settings ${set.toUpperCase()}` : BOXES[box].label} holds “${text}” (${range})`;
  });
  return named.length ? `Not run: ${named.join('; ')}. Correct it to run again.` : null;
}
