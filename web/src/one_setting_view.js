// One setting: a figure over a setting's values with its p5-p95 band (the
// numbers of `sweep`), the value that meets a target or a ready question
// (found by the search of `tune`, run here on the pool), and a heat map over
// two settings. The module plans and summarises every sweep and carries the
// search; this view runs what they ask for and shows the result.
import { element, formatFixed } from './format.js';
import { ViewFrame } from './view_frame.js';
import { firstSeed } from './stats_view.js';
import { ValueRuns, pointName, runPoints } from './value_runs.js';
import { RULE_STATISTICS, RUN_STATISTICS, SettingQuestion, defaultStep } from './setting_question.js';
import { curveChart, heatMap, valuesTable } from './setting_chart.js';
import { readRuns, readSettingValue } from './ranges.js';
import { refusal } from './pool.js';

// Runs at each value, at most: the runs of every value are kept (each run's
// figures), and a curve of a thousand values at a thousand runs each is
// already a million runs.
const MOST_SEEDS = 1000;
const SEEDS_RANGE = `a whole number from 1 to ${MOST_SEEDS}`;

function refused(message) {
  return Object.assign(new Error(message), { detail: { kind: 'input' } });
}

// A box's whole number, or its placeholder's when empty.
function whole(text, fallback, what) {
  if (text === '') return fallback;
  const read = readSettingValue(text);
  if (read.error) throw refused(`${what} holds \u201c${text}\u201d: ${read.error}.`);
  return read.value;
}

// A box's decimal number, as the target and a goal's N take it.
function decimal(text, what) {
  if (!/^[-+]?(\d+\.?\d*|\.\d+)(e[-+]?\d+)?$/i.test(text.trim())) throw refused(`${what} holds \u201c${text}\u201d: write a number, such as 0.5.`);
  return text.trim();
}

// A number as the tune's texts write it: at most three decimals.
function plain(v) {
  return String(Number(Number(v).toFixed(3)));
}

export class OneSettingView extends ViewFrame {
  constructor({ figures, ask, store, kit, table }) {
    super('one');
    this.onPool = true;
    Object.assign(this, { figures, store, kit });
    this.question = new SettingQuestion({ store, figures, kit, table });
    this.progress = element('p', { class: 'progress-text', 'data-test': 'one-progress', 'aria-live': 'polite' });
    this.picture = element('section', { class: 'card', 'data-test': 'one-picture' });
    this.answerNode = element('section', { class: 'card answer', 'data-test': 'one-answer', hidden: true });
    this.node.append(this.question.node, this.progress, this.picture, this.answerNode);
    this.runs = new ValueRuns();
    this.partial = null;
  }

  render(state) {
    this.question.render(state);
  }

  key(state) {
    return [state.a, state.one];
  }

  // What the view's boxes ask, read and checked: the mode, the settings
  // varied with their sweep axes, the figure and statistic, the seeds and
  // the tune question when there is one.
  read(state) {
    const q = state.one;
    const goal = this.kit.goals.find((g) => g.name === q.goal) ?? this.kit.goals[0];
    const setting = q.mode === 'goal' ? goal.setting : q.setting;
    const figure = q.mode === 'goal' ? goal.figure : q.figure;
    const fromRules = this.kit.amounts.some((a) => a.key === figure);
    const stats = fromRules ? RULE_STATISTICS : RUN_STATISTICS;
    const stat = q.mode === 'goal' ? goal.statistic : (stats.includes(q.stat) ? q.stat : stats[0]);
    const axis = (key, from, to, step, which) => {
      const [low, high] = this.kit.ranges[key];
      const a = whole(from, low, `From${which}`);
      const b = whole(to, high, `To${which}`);
      if (a > b) throw refused(`From${which} (${a}) is above To${which} (${b}): give the smaller value first.`);
      const s = whole(step, defaultStep(a, b), `Step${which}`);
      if (s < 1) throw refused(`Step${which} holds \u201c${step}\u201d: the step must be 1 or more.`);
      return { key, from: a, to: b, text: `${key}=${a}:${b}:${s}`, narrowed: from !== '' || to !== '' };
    };
    const axes = [axis(setting, q.from, q.to, q.step, '')];
    if (q.mode === 'map') axes.push(axis(q.setting2, q.from2, q.to2, q.step2, ' (second setting)'));
    const seeds = readRuns(q.seeds);
    if (seeds.error || seeds.value > MOST_SEEDS) throw refused(`Runs at each value holds \u201c${q.seeds}\u201d: ${SEEDS_RANGE}.`);
    let tune = null;
    const range = axes[0].narrowed ? { range: `${axes[0].from}:${axes[0].to}` } : {};
    if (q.mode === 'goal') {
      const number = q.number === '' ? String(goal.example) : decimal(q.number, 'N');
      const n = Number(number);
      if (!(goal.least_included ? n >= goal.least : n > goal.least) || n > goal.most) throw refused(`N holds \u201c${q.number}\u201d: ${goal.number.replace(/^N: /, '')}.`);
      tune = { goal: `${goal.name}=${number}`, ...range };
    } else if (q.mode === 'curve' && q.target !== '') {
      tune = { vary: setting, target: `${figure}${q.targetKind}${decimal(q.target, 'Value')}`, stat, ...range };
    } else if (q.mode === 'curve' && fromRules) {
      // An amount's curve is the search's own working-out at every value;
      // with no target, any target shows it.
      tune = { vary: setting, target: `${figure}=0`, stat, ...range, curveOnly: true };
    }
    if (q.mode === 'map' && fromRules) throw refused('A heat map follows a figure over runs; choose one from \u201cOver the runs\u201d.');
    return { mode: q.mode, setting, figure, stat, fromRules, axes, seeds: seeds.value, tune, goal: q.mode === 'goal' ? goal : null };
  }

  start(state, ask, scenario, scenarioKey) {
    let cancelled = false;
    let stopped = false;
    let batch = null;
    const values = state.a;
    // Between the pool's rounds the view asks the quick worker, which a Stop
    // does not end: a Stop then ends the search before its next round.
    const quick = async (...request) => {
      const result = await ask(...request);
      if (stopped) throw refusal('stopped', 'stopped');
      return result;
    };
    const answer = (async () => {
      const asked = this.read(state);
      const kept = this.runs.of(JSON.stringify([scenarioKey, state.seed, values, asked.seeds]));
      this.answerNode.hidden = true;
      this.partial = null;
      const first = await firstSeed(state, quick, scenario);
      if (cancelled) return { cancelled };
      const common = { scenario, values };
      const keys = asked.axes.map((a) => a.key);
      const pointsOf = (list) => list.map((v) => ({ name: pointName(keys, v), values: { ...values, ...Object.fromEntries(keys.map((k, i) => [k, v[i]])) } }));
      // The curve so far, drawn now and then while its values come in, so
      // that a Stop keeps what was computed in sight.
      let drawing = null;
      const drawSoFar = (points) => {
        drawing ??= setTimeout(async () => {
          const runs = points.map((p) => kept.get(p.name) ?? null);
          drawing = null;
          if (cancelled || asked.mode !== 'curve' || !runs.some(Boolean)) return;
          const soFar = await ask('sweep', { ...common, axes: asked.axes.map((a) => a.text), runs, first, figures: [asked.figure] });
          if (!this.hasResult || this.node.dataset.stale) this.draw({ asked, sweep: soFar, tune: null, first }, { count: soFar.points.length, of: points.length });
        }, 400);
      };
      const run = async (points, words, curve = false) => {
        const total = points.filter((p) => !kept.has(p.name)).length;
        let done = 0;
        const say = () => { if (!cancelled) this.progress.textContent = `${words}: ${done} of ${total} values`; };
        say();
        batch = runPoints({ ask, scenario, points, kept, seeds: asked.seeds, first, onPoint: () => {
          done++;
          say();
          this.partial = { done, total };
          if (curve) drawSoFar(points);
        } });
        const result = await batch;
        batch = null;
        return !result.cancelled && !cancelled;
      };
      let sweep = null;
      if (!asked.fromRules) {
        const plan = await quick('sweepPlan', { ...common, axes: asked.axes.map((a) => a.text) });
        const points = pointsOf(plan.points);
        if (!(await run(points, 'Computing the curve', true))) return { cancelled: true };
        sweep = await quick('sweep', { ...common, axes: asked.axes.map((a) => a.text), runs: points.map((p) => kept.get(p.name)), first, figures: [asked.figure] });
      }
      let tune = null;
      if (asked.tune) {
        const { curveOnly, ...question } = asked.tune;
        for (;;) {
          const measured = {};
          for (const [name, rows] of kept) if (name.startsWith(`${asked.setting}=`) && !name.includes(',')) measured[name.slice(asked.setting.length + 1)] = rows;
          const step = await quick('tune', { ...common, question, measured, first, runs: asked.seeds });
          if (cancelled) return { cancelled };
          if (!step.proposal) { tune = { ...step, curveOnly: Boolean(curveOnly) }; break; }
          if (!(await run(pointsOf(step.proposal.map((v) => [v])), 'Finding the value'))) return { cancelled: true };
        }
      }
      return { asked, sweep, tune, first };
    })().finally(() => {
      // Answered, stopped or failed: the progress line is over (a cancelled
      // run's successor writes its own).
      if (!cancelled) this.progress.textContent = '';
    });
    answer.cancel = () => {
      cancelled = true;
      batch?.cancel();
      // The status line says how far it got; a progress line left behind
      // would read as still computing.
      this.progress.textContent = '';
    };
    answer.stop = () => { stopped = true; };
    return answer;
  }

  // How far the runs stopped short got, for the status line.
  doneFor() {
    return this.partial && this.partial.done < this.partial.total ? { count: this.partial.done, runs: this.partial.total, unit: 'values' } : null;
  }

  show(result) {
    this.progress.textContent = '';
    this.draw(result);
  }

  // soFar: { count, of } for a curve still being computed.
  draw(result, soFar = null) {
    const { asked, sweep, tune } = result;
    if (asked.mode === 'map') {
      this.showMap(asked, sweep);
      this.answerNode.hidden = true;
      return;
    }
    const figure = this.figures.find((f) => f.key === asked.figure);
    const decimals = figure?.decimals ?? 2;
    const words = figure?.plain ?? this.kit.amounts.find((a) => a.key === asked.figure).words;
    // The sweep's values, and those the search ran besides (the same seeds).
    const points = sweep
      ? sweep.points.map((p) => { const s = p.figures[asked.figure]; return { value: p.values[asked.setting], statistic: s[asked.stat], low: s.p5, high: s.p95 }; })
      : [];
    for (const m of tune?.tune.measured ?? []) {
      if (!points.some((p) => p.value === m.value)) points.push({ value: m.value, statistic: m.statistic, low: m.low ?? m.p5, high: m.high ?? m.p95 });
    }
    points.sort((p, q) => p.value - q.value);
    const target = tune && !tune.curveOnly ? tune.tune.target : null;
    const answer = target !== null ? tune.tune.value : null;
    const shown = (v) => (asked.fromRules ? plain(v) : formatFixed(v, decimals + 1));
    const onTarget = asked.mode === 'curve' ? (v, commit) => {
      if (commit) this.store.set({ one: { ...this.store.state.one, target: String(v) } });
    } : null;
    this.picture.replaceChildren(...[
      element('h3', {}, `${words} (${asked.stat}) over ${asked.setting}`),
      soFar ? element('p', { class: 'so-far', 'data-test': 'so-far' }, `So far ${soFar.count} of ${soFar.of} values; the others are still being run (or were stopped).`) : null,
      sweep ? element('p', { class: 'note' }, `${sweep.runs} runs at each value, seeds ${sweep.seeds.first} to ${sweep.seeds.last}; the band holds the middle 90 % of runs (p5 to p95).`)
        : element('p', { class: 'note' }, 'Worked out from the plugin\u2019s rules at every value: nothing was run. The band is the amount\u2019s range.'),
      curveChart({ points, target, answer, setting: asked.setting, figureWords: words, statisticWords: asked.stat, decimals, onTarget, width: this.chartWidth() }),
      valuesTable('The numbers at each value', [asked.setting, asked.stat, asked.fromRules ? 'low' : 'p5', asked.fromRules ? 'high' : 'p95'],
        points.map((p) => [String(p.value), shown(p.statistic), shown(p.low), shown(p.high)])),
    ].filter(Boolean));
    if (target === null) {
      this.answerNode.hidden = true;
      return;
    }
    this.showAnswer(asked, tune, shown);
  }

  showAnswer(asked, tune, shown) {
    const t = tune.tune;
    const at = (m) => `${shown(m.statistic)} (${t.from_rules ? 'its range' : '90 % of runs between'} ${shown(t.from_rules ? m.low : m.p5)} ${t.from_rules ? 'to' : 'and'} ${shown(t.from_rules ? m.high : m.p95)})`;
    const neighbours = [t.below && `at ${t.below.value}: ${at(t.below)}`, t.above && `at ${t.above.value}: ${at(t.above)}`].filter(Boolean);
    const current = this.store.state.a[t.setting];
    this.answerNode.hidden = false;
    const there = `There the ${t.statistic} is ${at(t.at)}${neighbours.length ? `; ${neighbours.join('; ')}` : ''}.`;
    this.answerNode.replaceChildren(...[
      element('h3', {}, 'The value'),
      element('p', { class: 'lead-answer', 'data-test': 'answer-value' }, `${t.setting}=${t.value}`),
      asked.goal ? element('p', { 'data-test': 'says' }, `${t.goal.question}: at ${t.setting}=${t.value}, ${tune.says}.`) : null,
      element('p', { 'data-test': 'answer-sentence' },
        !t.reached ? `No value meets it; ${t.setting}=${t.value} comes nearest. `
          : t.kind === 'nearest' ? `${t.setting}=${t.value} comes nearest. `
            : `${t.setting}=${t.value} is the largest value up to which every value keeps within it. `, there,
        t.from_rules ? ' Worked out from the plugin\u2019s rules: nothing was run.' : ''),
      element('p', { class: 'note' }, `Asked for: ${tune.asked}.`),
      element('p', {},
        element('button', {
          type: 'button', 'data-test': 'use-value', disabled: current === t.value ? true : null,
          onclick: () => this.store.set({ a: { ...this.store.state.a, [t.setting]: t.value } }, { undo: `${t.setting} set to ${t.value} in settings A` }),
        }, 'Use this value'),
        ' ', element('span', { class: 'note' }, current === t.value ? `Settings A already hold ${t.setting}=${t.value}.` : `Sets ${t.setting} to ${t.value} in settings A (now ${current}); Undo or Back returns.`)),
      element('details', { class: 'modders' }, element('summary', {}, 'For modders: as thornbrake-sim tune prints it'),
        element('pre', { 'data-test': 'tune-text' }, tune.text)),
    ].filter(Boolean));
  }

  showMap(asked, sweep) {
    const [across, down] = sweep.axes;
    const cells = sweep.points.map((p) => ({ values: [p.values[across.key], p.values[down.key]], statistic: p.figures[asked.figure][asked.stat] }));
    const figure = this.figures.find((f) => f.key === asked.figure);
    const label = `${figure.plain} (${asked.stat}) over ${across.key} (across) and ${down.key} (up)`;
    const shown = (v) => formatFixed(v, figure.decimals + 1);
    const byPair = new Map(cells.map((c) => [c.values.join(','), c.statistic]));
    this.picture.replaceChildren(
      element('h3', {}, label),
      element('p', { class: 'note' }, `${sweep.runs} runs at each pair of values, seeds ${sweep.seeds.first} to ${sweep.seeds.last}. Darker: higher. Lowest ${shown(Math.min(...cells.map((c) => c.statistic)))}, highest ${shown(Math.max(...cells.map((c) => c.statistic)))}.`),
      heatMap({ axes: sweep.axes, cells, decimals: figure.decimals, label, width: this.chartWidth() }),
      valuesTable('The numbers at each pair', [`${down.key} \\ ${across.key}`, ...across.values.map(String)],
        down.values.map((d) => [String(d), ...across.values.map((a) => shown(byPair.get(`${a},${d}`)))])));
  }

  // The picture's width on the page, within what a chart needs.
  chartWidth() {
    return Math.max(320, Math.min(900, (this.picture.clientWidth || 672) - 32));
  }

  statusOf(result) {
    if (result.tune && !result.tune.curveOnly) return `Found ${result.tune.tune.setting}=${result.tune.tune.value}.`;
    return result.sweep ? `${result.sweep.points.length} values, ${result.sweep.runs} runs each.` : 'Worked out from the rules.';
  }
}

