// The "One setting" view's pictures, drawn as SVG so that the target line
// can be dragged and reached from the keyboard: a curve of one statistic
// over a setting's values with its p5-p95 band, and a heat map of a
// statistic over two settings' values. Each comes with its numbers as a
// table, collapsed, for whoever does not see the picture.
import { element, formatFixed } from './format.js';

const SVG = 'http://www.w3.org/2000/svg';
// The width drawn for when the picture's place is not known (hidden).
const DEFAULT_WIDTH = 640;
const HEIGHT = 300;
const PAD = { left: 56, right: 16, top: 14, bottom: 40 };

function svg(tag, attributes = {}, ...children) {
  const node = document.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attributes)) if (value !== null && value !== undefined) node.setAttribute(key, value);
  for (const child of children.flat()) if (child) node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  return node;
}

// About five round steps between `low` and `high`.
function ticks(low, high) {
  const span = high - low || 1;
  const rough = span / 5;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough);
  const out = [];
  for (let v = Math.ceil(low / step) * step; v <= high + step * 1e-9; v += step) out.push(Number(v.toPrecision(12)));
  return out;
}

function scale(from, to, outFrom, outTo) {
  const span = to - from || 1;
  const f = (v) => outFrom + ((v - from) / span) * (outTo - outFrom);
  f.invert = (p) => from + ((p - outFrom) / (outTo - outFrom)) * span;
  return f;
}

// points: [{ value, statistic, low, high }] lowest value first; target: a
// number or null; answer: a value or null; onTarget(number) while the player
// drags the line or moves it with the arrow keys (commit: true once let go).
// width: the picture's width on the page, so that its text keeps its size.
export function curveChart({ points, target, answer, setting, figureWords, statisticWords, decimals, onTarget, width = DEFAULT_WIDTH }) {
  const WIDTH = width;
  const xs = points.map((p) => p.value);
  const ys = points.flatMap((p) => [p.low, p.high, p.statistic]).concat(target ?? []);
  let yLow = Math.min(...ys);
  let yHigh = Math.max(...ys);
  if (yLow === yHigh) { yLow -= 1; yHigh += 1; }
  const margin = (yHigh - yLow) * 0.05;
  yLow -= margin;
  yHigh += margin;
  const x = scale(Math.min(...xs), Math.max(...xs), PAD.left, WIDTH - PAD.right);
  const y = scale(yLow, yHigh, HEIGHT - PAD.bottom, PAD.top);
  const band = points.map((p) => `${x(p.value)},${y(p.high)}`).concat([...points].reverse().map((p) => `${x(p.value)},${y(p.low)}`)).join(' ');
  const line = points.map((p) => `${x(p.value)},${y(p.statistic)}`).join(' ');
  const xTicks = ticks(Math.min(...xs), Math.max(...xs)).filter((v) => Number.isInteger(v));
  const yTicks = ticks(yLow, yHigh);
  const shown = (v) => formatFixed(v, decimals + 1);
  const chart = svg('svg', { viewBox: `0 0 ${WIDTH} ${HEIGHT}`, class: 'setting-chart', role: 'group', 'aria-label': `${statisticWords} of ${figureWords} at each ${setting}, with the band from p5 to p95` },
    xTicks.map((v) => svg('g', {}, svg('line', { x1: x(v), x2: x(v), y1: HEIGHT - PAD.bottom, y2: HEIGHT - PAD.bottom + 4, class: 'tick' }),
      svg('text', { x: x(v), y: HEIGHT - PAD.bottom + 16, 'text-anchor': 'middle' }, String(v)))),
    yTicks.map((v) => svg('g', {}, svg('line', { x1: PAD.left, x2: WIDTH - PAD.right, y1: y(v), y2: y(v), class: 'grid' }),
      svg('text', { x: PAD.left - 6, y: y(v) + 4, 'text-anchor': 'end' }, String(v)))),
    svg('text', { x: (PAD.left + WIDTH - PAD.right) / 2, y: HEIGHT - 4, 'text-anchor': 'middle', class: 'axis-name' }, setting),
    points.length > 1 ? svg('polygon', { points: band, class: 'band' }) : null,
    svg('polyline', { points: line, class: 'curve' }),
    points.map((p) => svg('circle', { cx: x(p.value), cy: y(p.statistic), r: points.length > 60 ? 1.5 : 2.5, class: p.value === answer ? 'dot answer' : 'dot' })));
  if (answer !== null && answer !== undefined) {
    chart.append(svg('line', { x1: x(answer), x2: x(answer), y1: PAD.top, y2: HEIGHT - PAD.bottom, class: 'answer-line' }));
  }
  // The target: a line the player can drag and move with the arrow keys
  // when onTarget is given, else (a ready question's) drawn only.
  if (target !== null && target !== undefined) {
    const handle = svg('g', onTarget ? {
      class: 'target', tabindex: '0', role: 'slider', 'data-test': 'target-line',
      'aria-label': `Target for the ${statisticWords}: drag, or use the arrow keys`,
      'aria-valuemin': shown(yLow), 'aria-valuemax': shown(yHigh), 'aria-valuenow': String(target),
    } : { class: 'target fixed' }, svg('line', { x1: PAD.left, x2: WIDTH - PAD.right, y1: y(target), y2: y(target), class: 'target-hit' }),
    svg('line', { x1: PAD.left, x2: WIDTH - PAD.right, y1: y(target), y2: y(target), class: 'target-line' }),
    svg('text', { x: WIDTH - PAD.right - 4, y: y(target) - 5, 'text-anchor': 'end' }, `target ${target}`));
    chart.append(handle);
    if (onTarget) draggable(chart, handle, y, (yHigh - yLow) / 100, target, onTarget);
  }
  return chart;
}

// A round number near `v`, to the hundredth of the chart's height `step`.
function rounded(v, step) {
  const digits = Math.max(0, -Math.floor(Math.log10(step)));
  return Number(v.toFixed(digits));
}

function draggable(chart, handle, y, step, target, onTarget) {
  let now = target;
  const moveTo = (v, commit) => {
    now = rounded(v, step);
    for (const l of handle.querySelectorAll('line')) { l.setAttribute('y1', y(now)); l.setAttribute('y2', y(now)); }
    handle.querySelector('text').setAttribute('y', y(now) - 5);
    handle.querySelector('text').textContent = `target ${now}`;
    handle.setAttribute('aria-valuenow', String(now));
    onTarget(now, commit);
  };
  const pointerValue = (event) => {
    const box = chart.getBoundingClientRect();
    return y.invert(((event.clientY - box.top) / box.height) * HEIGHT);
  };
  handle.addEventListener('pointerdown', (event) => {
    handle.setPointerCapture?.(event.pointerId);
    handle.dataset.dragging = 'true';
    event.preventDefault();
  });
  handle.addEventListener('pointermove', (event) => {
    if (handle.dataset.dragging) moveTo(pointerValue(event), false);
  });
  const release = () => {
    if (!handle.dataset.dragging) return;
    delete handle.dataset.dragging;
    onTarget(now, true);
  };
  handle.addEventListener('pointerup', release);
  handle.addEventListener('pointercancel', release);
  handle.addEventListener('keydown', (event) => {
    const by = { ArrowUp: step, ArrowDown: -step, PageUp: 10 * step, PageDown: -10 * step }[event.key];
    if (by === undefined) return;
    event.preventDefault();
    moveTo(now + by, true);
  });
}

// A colour from light to dark for a share `t` from 0 to 1.
function shade(t) {
  const from = [247, 240, 220];
  const to = [120, 30, 60];
  const c = from.map((f, i) => Math.round(f + (to[i] - f) * t));
  return `rgb(${c.join(',')})`;
}

// cells: [{ values: [v1, v2], statistic }] over every pair of `axes`
// ([{ key, values }, ...]).
export function heatMap({ axes, cells, decimals, label, width = DEFAULT_WIDTH }) {
  const WIDTH = width;
  const [across, down] = axes;
  const stats = cells.map((c) => c.statistic);
  const low = Math.min(...stats);
  const high = Math.max(...stats);
  const cellWidth = (WIDTH - PAD.left - PAD.right) / across.values.length;
  const cellHeight = (HEIGHT - PAD.top - PAD.bottom) / down.values.length;
  const every = (n) => Math.max(1, Math.ceil(n / 10));
  return svg('svg', { viewBox: `0 0 ${WIDTH} ${HEIGHT}`, class: 'setting-chart heat-map', role: 'img', 'aria-label': label },
    cells.map((c) => {
      const i = across.values.indexOf(c.values[0]);
      const j = down.values.indexOf(c.values[1]);
      return svg('rect', {
        x: PAD.left + i * cellWidth, y: PAD.top + (down.values.length - 1 - j) * cellHeight, width: cellWidth + 0.5, height: cellHeight + 0.5,
        fill: shade(high > low ? (c.statistic - low) / (high - low) : 0.5), 'data-values': c.values.join(','),
      }, svg('title', {}, `${across.key}=${c.values[0]}, ${down.key}=${c.values[1]}: ${formatFixed(c.statistic, decimals + 1)}`));
    }),
    across.values.map((v, i) => (i % every(across.values.length) ? null
      : svg('text', { x: PAD.left + (i + 0.5) * cellWidth, y: HEIGHT - PAD.bottom + 16, 'text-anchor': 'middle' }, String(v)))),
    down.values.map((v, j) => (j % every(down.values.length) ? null
      : svg('text', { x: PAD.left - 6, y: PAD.top + (down.values.length - 0.5 - j) * cellHeight + 4, 'text-anchor': 'end' }, String(v)))),
    svg('text', { x: (PAD.left + WIDTH - PAD.right) / 2, y: HEIGHT - 4, 'text-anchor': 'middle', class: 'axis-name' }, across.key),
    svg('text', { x: 12, y: PAD.top + (HEIGHT - PAD.top - PAD.bottom) / 2, 'text-anchor': 'middle', class: 'axis-name',
      transform: `rotate(-90 12 ${PAD.top + (HEIGHT - PAD.top - PAD.bottom) / 2})` }, down.key));
}

// The numbers behind a picture, collapsed: a header row and rows of cells.
export function valuesTable(summary, header, rows) {
  return element('details', { class: 'chart-values', 'data-test': 'chart-values' },
    element('summary', {}, summary),
    element('div', { class: 'table-scroll' }, element('table', {},
      element('thead', {}, element('tr', {}, header.map((h) => element('th', { scope: 'col' }, h)))),
      element('tbody', {}, rows.map((r) => element('tr', { 'data-value': r[0] }, r.map((c, i) => element(i ? 'td' : 'th', i ? {} : { scope: 'row' }, c))))))));
}
