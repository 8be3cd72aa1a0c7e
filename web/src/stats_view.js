// Many seeds: the progress while the runs go on, then mean, p5, median, p95,
// min and max of each figure (computed by the module, as `stats` computes
// them, and shown as it prints them: the mean and the percentiles with one
// decimal more than the figure, min and max with the figure's), how often
// the character died, and a histogram of each figure that varies.
import { element, formatFixed } from './format.js';
import { figureName } from './results.js';
import { ViewFrame } from './view_frame.js';
import { SeedRuns, firstRuns, keepRun, runsDone, runsLeft } from './seed_runs.js';
import { lastSeedOf } from './ranges.js';
import { refusal } from './pool.js';

const COLUMNS = ['mean', 'p5', 'median', 'p95', 'min', 'max'];

export function renderProgress(root, done, total) {
  let bar = root.querySelector('progress');
  if (!bar) {
    bar = element('progress', { max: String(total), 'data-test': 'stats-progress' });
    root.replaceChildren(element('div', { class: 'progress-row' }, bar, element('span', { class: 'progress-text' })));
  }
  bar.max = total;
  bar.value = done;
  root.querySelector('.progress-text').textContent = `${done} of ${total} runs`;
}

function histogram(values, decimals, colour, label) {
  const canvas = element('canvas', { class: 'histogram', role: 'img' });
  const width = 260;
  const height = 90;
  const ratio = devicePixelRatio;
  canvas.width = width * ratio;
  canvas.height = height * ratio;
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  const ctx = canvas.getContext('2d');
  ctx.scale(ratio, ratio);
  let min = Infinity;
  let max = -Infinity;
  for (const v of values) { if (v < min) min = v; if (v > max) max = v; }
  const distinct = new Set(values).size;
  const bins = Math.max(1, Math.min(24, distinct, Math.ceil(Math.sqrt(values.length))));
  const counts = new Array(bins).fill(0);
  for (const v of values) counts[Math.min(bins - 1, Math.floor(((v - min) / (max - min || 1)) * bins))]++;
  const top = Math.max(...counts);
  const barWidth = (width - 8) / bins;
  ctx.fillStyle = colour;
  counts.forEach((c, i) => {
    const h = (c / top) * (height - 22);
    ctx.fillRect(4 + i * barWidth + 1, height - 16 - h, barWidth - 2, h);
  });
  ctx.fillStyle = '#444';
  ctx.font = '11px system-ui, sans-serif';
  ctx.textAlign = 'left';
  ctx.fillText(formatFixed(min, decimals), 4, height - 3);
  ctx.textAlign = 'right';
  ctx.fillText(formatFixed(max, decimals), width - 4, height - 3);
  canvas.setAttribute('aria-label', `${label}: how many runs gave each value, from ${formatFixed(min, decimals)} to ` +
    `${formatFixed(max, decimals)}; the most, ${top} runs, between ${formatFixed(min + counts.indexOf(top) * (max - min) / bins, decimals)} ` +
    `and ${formatFixed(min + (counts.indexOf(top) + 1) * (max - min) / bins, decimals)}.`);
  return canvas;
}

const SPREAD_COLUMNS = ['mean', 'p5', 'median', 'p95'];

// "died in 3 of 20 runs (15%)", the share as stats prints it.
function deathLine(result) {
  const deaths = result.columns.died.filter((v) => v !== 0).length;
  return `died in ${deaths} of ${result.runs} runs (${formatFixed((100 * deaths) / result.runs, 0)}%)`;
}

function renderStats(root, result, figures, scenarioName, names) {
  const rows = figures.map((f) => {
    const s = result.spreads[f.key];
    const varies = s.max > s.min;
    return element('tr', { 'data-key': f.key },
      element('th', { scope: 'row' }, figureName(f), element('span', { class: 'modders-label' }, f.label)),
      COLUMNS.map((c) => {
        const text = formatFixed(s[c], SPREAD_COLUMNS.includes(c) ? f.decimals + 1 : f.decimals);
        // Which seed first gave an extreme, as stats prints it, when the figure varies.
        const seed = varies && (c === 'min' || c === 'max') ? result.extremeSeeds[f.key][c] : undefined;
        return element('td', {}, seed === undefined ? text : `${text} (seed ${seed})`);
      }));
  });
  const varying = figures.filter((f) => result.spreads[f.key].max > result.spreads[f.key].min);
  root.replaceChildren(
    element('h3', {}, `${scenarioName}: ${result.runs} runs, seeds ${result.first} to ${result.last}`),
    element('p', { class: 'deaths', 'data-test': 'deaths' }, `The character ${deathLine(result)}.`),
    element('p', { class: 'note' }, `Percentiles interpolate between the nearest ranks, as thornbrake-sim stats does. ${formatFixed(result.millis / 1000, 1)} s for all runs.`),
    element('label', { class: 'modders-toggle' }, element('input', {
      type: 'checkbox', 'data-test': 'terminal-names', checked: names.modders,
      onchange: (event) => {
        names.modders = event.target.checked;
        root.querySelector('table.stats').classList.toggle('with-modders-labels', names.modders);
      },
    }), ' For modders: the names thornbrake-sim stats prints as well'),
    element('div', { class: 'table-scroll' }, element('table', { class: `stats${names.modders ? ' with-modders-labels' : ''}`, 'data-test': 'stats-table' },
      element('thead', {}, element('tr', {}, element('th', {}, 'figure'), COLUMNS.map((c) => element('th', {}, c)))),
      element('tbody', {}, rows))),
    element('h3', {}, 'Histograms'),
    varying.length ? element('div', { class: 'histograms' }, varying.map((f) => element('figure', { 'data-key': f.key },
      histogram(result.columns[f.key], f.decimals, f.who === 'horse' ? '#8b3a62' : '#2e6f9e', f.plain),
      element('figcaption', {}, f.plain)))) : element('p', { class: 'note' }, 'No figure varies between these seeds.'),
    element('p', { class: 'note' }, figures.length - varying.length ? `The same in every run: ${figures.filter((f) => !varying.includes(f)).map((f) => `${f.plain} ${formatFixed(result.spreads[f.key].min, f.decimals)}`).join(' · ')}.` : ''));
}

// The seed the runs start from: the seed box's, or the scenario's own (read
// when the scenario was chosen; asked for when that reading failed, so that
// the scenario's mistake is what the view shows).
export async function firstSeed(state, ask, scenario) {
  if (state.seed !== '') return state.seed;
  return state.scenario.seedText ?? (await ask('scenario', { scenario })).seed_text;
}

export class StatsView extends ViewFrame {
  constructor({ figures }) {
    super('stats');
    this.onPool = true;
    this.figures = figures;
    this.progress = element('div', { class: 'stats-progress' });
    this.body = element('section', { class: 'card' });
    this.node.append(this.progress, this.body);
    this.seedRuns = new SeedRuns();
    // The terminal's names beside the plain ones, kept while results change.
    this.names = { modders: false };
  }

  // The runs done for the same scenario, seed and settings count whatever
  // the number asked for.
  collectionKey(state, scenarioKey) {
    return JSON.stringify([scenarioKey, state.seed, state.a]);
  }

  key(state) {
    return [state.a, state.runs];
  }

  // Runs the seeds not yet done on the pool, then asks for the statistics of
  // the first `runs`. The answer carries `cancelled` when the runs were
  // cancelled.
  start(state, ask, scenario, scenarioKey) {
    const collection = this.seedRuns.of(this.collectionKey(state, scenarioKey));
    const { runs } = state;
    let batch = null;
    let cancelled = false;
    let stopped = false;
    const answer = (async () => {
      renderProgress(this.progress, runsDone(collection, runs), runs);
      collection.first ??= await firstSeed(state, ask, scenario);
      if (cancelled) return { cancelled };
      // A Stop while the seed was read found no runs on the pool to end.
      if (stopped) throw refusal('stopped', 'stopped');
      const first = BigInt(collection.first);
      const last = lastSeedOf(first, runs);
      if (last.error) throw Object.assign(new Error(last.error), { detail: { kind: 'input' } });
      const left = runsLeft(collection, runs);
      if (left.length) {
        let tick = performance.now();
        const jobs = left.map((i) => ({ settings: 0, seed: String(first + BigInt(i)) }));
        batch = ask('seeds', { task: { scenario, settings: [state.a] }, jobs }, ({ start, rows }) => {
          rows.forEach((row, k) => keepRun(collection, left[start + k], row));
          if (cancelled) return;
          collection.millis += performance.now() - tick;
          tick = performance.now();
          renderProgress(this.progress, runsDone(collection, runs), runs);
        });
        const done = await batch;
        if (done.cancelled) return done;
      }
      const columns = firstRuns(collection, runs);
      const { spreads, extremeSeeds } = await ask('spreads', { columns, first: collection.first });
      return { first: collection.first, last: String(last.value), runs, columns, spreads, extremeSeeds, millis: collection.millis };
    })();
    answer.cancel = () => {
      cancelled = true;
      batch?.cancel();
    };
    answer.stop = () => { stopped = true; };
    return answer;
  }

  // How far runs stopped short of `runs` got: { count, runs }, or null.
  doneFor(state, scenarioKey) {
    const collection = this.seedRuns.collections.get(this.collectionKey(state, scenarioKey));
    const count = collection ? runsDone(collection, state.runs) : 0;
    return count > 0 && count < state.runs ? { count, runs: state.runs } : null;
  }

  show(answer, scenarioName) {
    renderStats(this.body, answer, this.figures, scenarioName, this.names);
  }

  statusOf(answer) {
    return `${answer.runs} runs with settings A.`;
  }
}
