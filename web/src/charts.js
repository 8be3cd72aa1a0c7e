// The character's and the horse's curves with uPlot: missions and riding
// shaded, the health limit at or below which cactus damage stops drawn as a
// line where it applies (the run's CactusLethal or CactusHorseLethal is 0),
// and under each chart the lanes of its events. One run draws solid lines;
// a comparison draws A solid and B dashed on the same axes, and shades A's
// missions and riding in the upper half, B's in the lower, when they differ.
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import { COLOURS, element, formatFixed } from './format.js';

const SERIES = {
  character: [
    { key: 'health', label: 'health', colour: '#c62f3b', scale: 'hp' },
    { key: 'stamina', label: 'stamina', colour: '#2b7bb9', scale: 'pct' },
    { key: 'dead_eye', label: 'dead-eye', colour: '#b8860b', scale: 'pct' },
  ],
  horse: [
    { key: 'horse_health', label: 'horse health', colour: '#8b3a62', scale: 'hp' },
    { key: 'horse_stamina', label: 'horse stamina', colour: '#3a8b7a', scale: 'pct' },
  ],
};

// Which lane an event of the timeline goes to, by actor.
const LANES = {
  character: [
    { label: 'cactus', colour: COLOURS.cactus, events: ['cactus_hit', 'cactus_soft_hit', 'cactus_mission_cry'] },
    { label: 'cholla', colour: COLOURS.cholla, events: ['cholla_hit', 'cholla_weak_hit', 'cholla_tick', 'cholla_tick_cry'] },
    { label: 'bush', colour: COLOURS.trip, events: ['trip', 'trip_roll_failed'] },
  ],
  horse: [
    { label: 'cactus', colour: COLOURS.cactus, events: ['horse_cactus_hit', 'horse_cactus_soft_hit', 'horse_agitated'] },
    { label: 'cholla', colour: COLOURS.cholla, events: ['horse_cholla_hit'] },
  ],
};

const LANE_HEIGHT = 16;

// The curves in words, for whoever does not see the chart: each series from
// its first value to its last, and its lowest.
export function describeCurves(who, runs) {
  return runs.map((run) => {
    const c = run.report.curves;
    const parts = SERIES[who].map((s) => {
      const values = c[s.key];
      if (!values?.length) return null;
      let low = 0;
      values.forEach((v, i) => { if (v < values[low]) low = i; });
      return `${s.label} ${formatFixed(values[0], 0)} at the start, ${formatFixed(values[values.length - 1], 0)} at the end, ` +
        `lowest ${formatFixed(values[low], 0)} at ${formatFixed(c.t[low], 1)} s`;
    }).filter(Boolean);
    const reactions = run.report.timeline.filter((line) => LANES[who].some((lane) => lane.events.includes(line.event))).length;
    return `${runs.length > 1 ? `${run.label}: ` : ''}${parts.join('; ')}; ${reactions} reaction${reactions === 1 ? '' : 's'} in the lanes below.`;
  }).join(' ');
}

// Stretches [from, to] of the world events between a start and an end kind.
export function stretches(worldEvents, starts, ends, until) {
  const out = [];
  let from = null;
  for (const e of worldEvents) {
    if (starts.includes(e.event) && from === null) from = e.t;
    else if (ends.includes(e.event) && from !== null) { out.push([from, e.t]); from = null; }
  }
  if (from !== null) out.push([from, until]);
  return out;
}

function ridingStretches(curves) {
  const out = [];
  let from = null;
  for (let i = 0; i < curves.t.length; i++) {
    const on = Boolean(curves.mounted[i]);
    if (on && from === null) from = curves.t[i];
    if (!on && from !== null) { out.push([from, curves.t[i]]); from = null; }
  }
  if (from !== null) out.push([from, curves.t[curves.t.length - 1]]);
  return out;
}

// One x axis for all runs: the union of their sample times, each curve
// holding its last value until its next sample.
function sharedColumns(runs, keys) {
  const times = [...new Set(runs.flatMap((r) => r.report.curves.t))].sort((x, y) => x - y);
  const columns = [times];
  for (const run of runs) {
    const c = run.report.curves;
    for (const key of keys) {
      const column = new Array(times.length);
      let j = 0;
      let last = null;
      for (let i = 0; i < times.length; i++) {
        while (j < c.t.length && c.t[j] <= times[i]) last = c[key][j++];
        column[i] = last;
      }
      columns.push(column);
    }
  }
  return columns;
}

// Shades `ranges` of x over the band [top, bottom] of the plot's height
// (0 is its top, 1 its bottom).
function shade(u, ranges, colour, [top, bottom] = [0, 1]) {
  const { ctx, bbox } = u;
  ctx.save();
  ctx.fillStyle = colour;
  for (const [from, to] of ranges) {
    const x0 = u.valToPos(from, 'x', true);
    const x1 = u.valToPos(to, 'x', true);
    ctx.fillRect(x0, bbox.top + top * bbox.height, Math.max(1, x1 - x0), (bottom - top) * bbox.height);
  }
  ctx.restore();
}

// Which health limit a chart draws, and for which runs: the limit holds for
// a run whose plugin read the lethal switch as 0.
const LIMITS = {
  character: { setting: 'CactusLethal', value: (limits) => limits.character_health },
  horse: { setting: 'CactusHorseLethal', value: (limits) => limits.horse_health },
};

export function limitLabel(who, runs, limits) {
  const holds = runs.filter((r) => r.report.settings.values[LIMITS[who].setting] === 0).map((r) => r.label);
  if (holds.length === 0) return null;
  const label = `at or below ${LIMITS[who].value(limits)}, cactus damage stops unless lethal`;
  return holds.length === runs.length ? label : `${label} (${holds.join(', ')} only)`;
}

function limitLine(u, value, label) {
  const { ctx, bbox } = u;
  const y = u.valToPos(value, 'hp', true);
  if (y < bbox.top || y > bbox.top + bbox.height) return;
  ctx.save();
  ctx.strokeStyle = '#555';
  ctx.setLineDash([6, 4]);
  ctx.lineWidth = devicePixelRatio;
  ctx.beginPath();
  ctx.moveTo(bbox.left, y);
  ctx.lineTo(bbox.left + bbox.width, y);
  ctx.stroke();
  ctx.setLineDash([]);
  ctx.fillStyle = '#333';
  ctx.font = `${11 * devicePixelRatio}px system-ui, sans-serif`;
  ctx.fillText(label, bbox.left + 4 * devicePixelRatio, y - 3 * devicePixelRatio);
  ctx.restore();
}

function drawLanes(u, canvas, lanes, runs, selected) {
  const ratio = devicePixelRatio;
  const width = u.over.clientWidth;
  const left = u.over.offsetLeft;
  const height = LANE_HEIGHT * lanes.length * runs.length;
  canvas.width = (left + width) * ratio;
  canvas.height = height * ratio;
  canvas.style.width = `${left + width}px`;
  canvas.style.height = `${height}px`;
  const ctx = canvas.getContext('2d');
  ctx.scale(ratio, ratio);
  ctx.font = '11px system-ui, sans-serif';
  ctx.textBaseline = 'middle';
  // The chart's x scale, in this canvas's CSS pixels.
  const { min, max } = u.scales.x;
  const toX = (t) => left + ((t - min) / (max - min || 1)) * width;
  let row = 0;
  for (const run of runs) {
    for (const lane of lanes) {
      const y = row * LANE_HEIGHT;
      ctx.fillStyle = row % 2 ? '#f4f1ea' : '#faf8f3';
      ctx.fillRect(left, y, width, LANE_HEIGHT);
      ctx.fillStyle = '#555';
      ctx.textAlign = 'right';
      ctx.fillText(runs.length > 1 ? `${run.label} ${lane.label}` : lane.label, left - 6, y + LANE_HEIGHT / 2);
      for (const line of run.report.timeline) {
        if (!lane.events.includes(line.event)) continue;
        const x0 = toX(line.t);
        const x1 = toX(line.end ?? line.t);
        if (x1 < left || x0 > left + width) continue;
        const isSelected = selected && selected.run === run.label && selected.line === line;
        ctx.fillStyle = line.event.includes('soft') || line.event.includes('failed') || line.event.includes('cry') && !line.event.includes('tick')
          ? lane.colour + '80' : lane.colour;
        ctx.fillRect(x0, y + 3, Math.max(3, x1 - x0), LANE_HEIGHT - 6);
        if (isSelected) {
          ctx.strokeStyle = '#111';
          ctx.lineWidth = 2;
          ctx.strokeRect(x0 - 2, y + 1, Math.max(3, x1 - x0) + 4, LANE_HEIGHT - 2);
        }
      }
      row++;
    }
  }
}

export class Charts {
  constructor(root, limits) {
    this.root = root;
    this.limits = limits;
    this.plots = [];
    this.selected = null;
    new ResizeObserver(() => this.resize()).observe(root);
  }

  // The card's width inside its padding.
  width() {
    const style = getComputedStyle(this.root);
    return Math.max(240, this.root.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight));
  }

  resize() {
    for (const { plot } of this.plots) plot.setSize({ width: this.width(), height: plot.height });
  }

  select(selected) {
    this.selected = selected;
    for (const { plot } of this.plots) plot.redraw(false);
  }

  render(runs) {
    for (const { plot } of this.plots) plot.destroy();
    this.plots = [];
    // A new result: a reaction picked in the last one is not in it.
    this.selected = null;
    this.root.replaceChildren();
    const first = runs[0].report;
    const shading = runs.map((r) => ({
      missions: stretches(r.report.world_events, ['mission_started'], ['mission_ended'], r.report.scenario.seconds),
      riding: ridingStretches(r.report.curves),
    }));
    const split = shading.some((s) => JSON.stringify(s) !== JSON.stringify(shading[0]));
    this.root.dataset.shading = split ? 'split' : 'shared';
    const drawShading = (u) => {
      shading.forEach((s, i) => {
        if (!split && i > 0) return;
        const band = split ? [i / runs.length, (i + 1) / runs.length] : [0, 1];
        shade(u, s.missions, 'rgba(217, 130, 43, 0.13)', band);
        shade(u, s.riding, 'rgba(43, 123, 185, 0.09)', band);
      });
    };
    for (const who of ['character', 'horse']) {
      const series = SERIES[who];
      const data = sharedColumns(runs, series.map((s) => s.key));
      const maxima = first.maxima[who];
      const hpMax = Math.max(maxima.health, ...runs.map((r) => Math.max(0, ...r.report.curves[series[0].key])));
      const pctMax = Math.max(maxima.stamina, who === 'character' ? maxima.dead_eye : 0, 1);
      const lanesCanvas = element('canvas', { class: 'lanes', 'data-test': `lanes-${who}`, 'aria-hidden': 'true' });
      const limit = LIMITS[who].value(this.limits);
      const label = limitLabel(who, runs, this.limits);
      const opts = {
        width: this.width(),
        height: 240,
        title: who === 'character' ? 'Character' : 'Horse',
        cursor: { drag: { x: true, y: false } },
        scales: {
          x: { time: false },
          hp: { range: [0, hpMax * 1.05] },
          pct: { range: [0, pctMax * 1.05] },
        },
        axes: [
          { label: 'seconds of game time', stroke: '#444', grid: { stroke: '#e6e1d6' } },
          { scale: 'hp', label: 'health', stroke: '#444', grid: { stroke: '#e6e1d6' }, size: 60 },
          { scale: 'pct', label: who === 'character' ? 'stamina, dead-eye' : 'stamina', side: 1, stroke: '#444', grid: { show: false }, size: 50 },
        ],
        series: [
          { label: 't', value: (u, v) => (v === null ? '–' : `${formatFixed(v, 2)} s`) },
          ...runs.flatMap((run) => series.map((s) => ({
            label: runs.length > 1 ? `${run.label} ${s.label}` : s.label,
            stroke: s.colour,
            width: 2,
            dash: run.dash ? [8, 5] : undefined,
            scale: s.scale,
            paths: uPlot.paths.stepped({ align: 1 }),
            points: { show: false },
          }))),
        ],
        hooks: {
          drawAxes: [drawShading],
          draw: [(u) => {
            if (label) limitLine(u, limit, label);
            // The chart says which reaction it marks, for whoever reads the page's markup.
            if (this.selected) holder.dataset.selected = `${this.selected.run} ${this.selected.line.t} ${this.selected.line.event}`;
            else delete holder.dataset.selected;
            if (this.selected) {
              const line = this.selected.line;
              shade(u, [[line.t, Math.max(line.end ?? line.t, line.t + 0.15)]], 'rgba(20, 20, 20, 0.22)');
            }
            drawLanes(u, lanesCanvas, LANES[who], runs, this.selected);
          }],
        },
      };
      const summaryId = `chart-summary-${Charts.count = (Charts.count ?? 0) + 1}`;
      const holder = element('div', {
        class: 'chart', 'data-test': `chart-${who}`, 'data-limit': label, role: 'figure',
        'aria-label': `${opts.title}: the curves over the run`, 'aria-describedby': summaryId,
      });
      this.root.append(holder);
      const plot = new uPlot(opts, data, holder);
      holder.append(lanesCanvas, element('p', { class: 'chart-summary', id: summaryId, 'data-test': 'chart-summary' }, describeCurves(who, runs)));
      this.plots.push({ plot });
    }
    this.root.append(element('p', { class: 'chart-key' },
      element('span', { class: 'swatch mission' }), 'mission ',
      element('span', { class: 'swatch riding' }), 'riding ',
      split ? `(A’s in the upper half of each chart, B’s in the lower: they differ) ` : null,
      runs.length > 1 ? [element('span', { class: 'swatch solid' }), 'A ', element('span', { class: 'swatch dashed' }), 'B'] : null,
      ' · drag across a chart to zoom, double-click to zoom out'));
  }
}
