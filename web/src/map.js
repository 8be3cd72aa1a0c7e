// A top-down map of the run: the route, the plants by kind and where each
// reaction happened; the selected reaction is ringed.
import { COLOURS, element, formatFixed } from './format.js';

const PLANT_WORDS = {
  cactus: ['cactus', 'cacti'], cholla: ['cholla', 'chollas'], bush: ['bush', 'bushes'], unknown: ['other plant', 'other plants'],
};

// The map in words: the route's length, the plants by kind, the reactions.
export function describeMap(report) {
  const { route, plants } = report.map;
  let metres = 0;
  for (let i = 1; i < route.length; i++) metres += Math.hypot(route[i].at[0] - route[i - 1].at[0], route[i].at[1] - route[i - 1].at[1]);
  const kinds = new Map();
  for (const p of plants) kinds.set(p.kind, (kinds.get(p.kind) ?? 0) + 1);
  const counted = [...kinds].map(([kind, n]) => `${n} ${(PLANT_WORDS[kind] ?? PLANT_WORDS.unknown)[n === 1 ? 0 : 1]}`);
  const reactions = report.timeline.filter((line) => line.where ?? line.at).length;
  return `Map of the route, ${formatFixed(metres, 0)} m long, seen from above: ${counted.join(', ') || 'no plants'}; ` +
    `${reactions} reaction${reactions === 1 ? '' : 's'} ringed where ${reactions === 1 ? 'it' : 'they'} happened.`;
}

export class MapView {
  constructor(root) {
    this.root = root;
    this.canvas = element('canvas', { class: 'map-canvas', 'data-test': 'map', role: 'img' });
    this.legend = element('p', { class: 'map-key' },
      ['cactus', 'cholla', 'bush'].map((kind) => [element('span', { class: `dot ${kind}` }), `${kind} `]),
      element('span', { class: 'ring' }), 'reaction ',
      element('span', { class: 'route-key' }), 'route');
    root.replaceChildren(element('h3', {}, 'Map'), this.canvas, this.legend);
    this.report = null;
    this.selected = null;
    new ResizeObserver(() => this.draw()).observe(root);
  }

  render(report) {
    this.report = report;
    this.selected = null;
    this.canvas.setAttribute('aria-label', describeMap(report));
    this.draw();
  }

  select(line) {
    this.selected = line;
    this.draw();
  }

  draw() {
    if (!this.report) return;
    const { map, timeline } = this.report;
    const points = [...map.route.map((r) => r.at), map.horse_start, ...map.plants.map((p) => p.at)];
    let [minX, minY, maxX, maxY] = [Infinity, Infinity, -Infinity, -Infinity];
    for (const [x, y] of points) {
      if (!Number.isFinite(x) || !Number.isFinite(y)) continue;
      minX = Math.min(minX, x); maxX = Math.max(maxX, x);
      minY = Math.min(minY, y); maxY = Math.max(maxY, y);
    }
    if (!Number.isFinite(minX)) return;
    const width = Math.max(240, this.root.clientWidth);
    const spanX = Math.max(maxX - minX, 1);
    const spanY = Math.max(maxY - minY, 1);
    const margin = 16;
    // Equal scale on both axes, except that a long thin strip is stretched
    // across (and says so) to stay readable.
    const scale = Math.min((width - 2 * margin) / spanX, 420 / spanY);
    const stretch = Math.max(1, Math.min(40, 220 / (spanY * scale)));
    const height = Math.max(160, spanY * scale * stretch + 2 * margin + 24);
    const ratio = devicePixelRatio;
    this.canvas.width = width * ratio;
    this.canvas.height = height * ratio;
    this.canvas.style.width = `${width}px`;
    this.canvas.style.height = `${height}px`;
    const ctx = this.canvas.getContext('2d');
    ctx.scale(ratio, ratio);
    ctx.fillStyle = '#f7f1e3';
    ctx.fillRect(0, 0, width, height);
    const offsetX = (width - spanX * scale) / 2;
    // North up: y grows upwards.
    const px = (x) => offsetX + (x - minX) * scale;
    const py = (y) => height / 2 - (y - (minY + maxY) / 2) * scale * stretch;
    const dot = Math.max(1.5, Math.min(5, 0.6 * scale));

    ctx.strokeStyle = COLOURS.route;
    ctx.lineWidth = 2;
    ctx.setLineDash([5, 4]);
    ctx.beginPath();
    map.route.forEach((r, i) => (i === 0 ? ctx.moveTo(px(r.at[0]), py(r.at[1])) : ctx.lineTo(px(r.at[0]), py(r.at[1]))));
    ctx.stroke();
    ctx.setLineDash([]);

    // One path per colour: a scenario may have a hundred thousand plants.
    const byColour = new Map();
    for (const p of map.plants) {
      const colour = (COLOURS[p.kind] ?? COLOURS.unknown) + (p.vetoed ? '55' : 'dd');
      if (!byColour.has(colour)) byColour.set(colour, new Path2D());
      const path = byColour.get(colour);
      const x = px(p.at[0]);
      const y = py(p.at[1]);
      path.moveTo(x + dot, y);
      path.arc(x, y, dot, 0, 2 * Math.PI);
    }
    for (const [colour, path] of byColour) {
      ctx.fillStyle = colour;
      ctx.fill(path);
    }

    ctx.fillStyle = COLOURS.route;
    const start = map.route[0]?.at;
    if (start) {
      ctx.fillRect(px(start[0]) - 4, py(start[1]) - 4, 8, 8);
      ctx.font = '12px system-ui, sans-serif';
      ctx.fillText('start', px(start[0]) + 6, py(start[1]) - 6);
    }
    ctx.fillStyle = '#5b3a1a';
    ctx.beginPath();
    ctx.moveTo(px(map.horse_start[0]), py(map.horse_start[1]) - 6);
    ctx.lineTo(px(map.horse_start[0]) + 5, py(map.horse_start[1]) + 4);
    ctx.lineTo(px(map.horse_start[0]) - 5, py(map.horse_start[1]) + 4);
    ctx.fill();
    ctx.fillText('horse', px(map.horse_start[0]) + 7, py(map.horse_start[1]) + 4);

    ctx.strokeStyle = COLOURS.reaction;
    ctx.lineWidth = 1.5;
    for (const line of timeline) {
      const at = line.where ?? line.at;
      if (!at) continue;
      ctx.beginPath();
      ctx.arc(px(at[0]), py(at[1]), dot + 3, 0, 2 * Math.PI);
      ctx.stroke();
    }
    const selected = this.selected && (this.selected.where ?? this.selected.at);
    if (selected) {
      ctx.strokeStyle = '#111';
      ctx.lineWidth = 3;
      ctx.beginPath();
      ctx.arc(px(selected[0]), py(selected[1]), dot + 9, 0, 2 * Math.PI);
      ctx.stroke();
    }
    // A scale bar.
    const metres = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000].find((m) => m * scale > 60) ?? 10000;
    ctx.fillStyle = '#333';
    ctx.fillRect(margin, height - 10, metres * scale, 3);
    ctx.font = '11px system-ui, sans-serif';
    ctx.fillText(`${metres} m` + (stretch > 1.05 ? `   (across the route stretched ${formatFixed(stretch, 1)}×)` : ''), margin, height - 14);
  }
}
