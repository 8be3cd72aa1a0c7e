// The summary of a run, the side-by-side summaries of A and B, and the
// timeline of reactions.
import { element, formatFixed, formatSigned, shownValue } from './format.js';

const GROUPS = [
  { title: 'Character', who: 'character' },
  { title: 'Horse', who: 'horse' },
  { title: 'Plugin', who: 'world' },
];

export function renderSummary(root, report, figures) {
  const byWho = (who) => figures.filter((f) => f.who === who);
  root.replaceChildren(
    element('h3', {}, 'Summary'),
    ...GROUPS.map((g) => element('div', { class: 'summary-group' },
      element('h4', {}, g.title),
      element('dl', { class: 'figures' }, byWho(g.who).map((f) => element('div', { class: 'figure', 'data-key': f.key },
        element('dt', {}, f.label),
        element('dd', {}, formatFixed(report.summary[f.key], f.decimals))))))));
}

export function renderComparison(root, comparison, figures) {
  const rows = figures.map((f) => {
    const a = comparison.a.summary[f.key];
    const b = comparison.b.summary[f.key];
    // The difference of the values as shown, as run --vs prints it.
    const d = shownValue(b, f.decimals) - shownValue(a, f.decimals);
    return element('tr', { 'data-key': f.key, class: d !== 0 ? 'differs' : null },
      element('th', { scope: 'row' }, f.label, element('span', { class: 'who' }, f.who === 'horse' ? ' horse' : '')),
      element('td', {}, formatFixed(a, f.decimals)),
      element('td', {}, formatFixed(b, f.decimals)),
      element('td', { class: d > 0 ? 'up' : d < 0 ? 'down' : 'same' }, d === 0 ? '' : formatSigned(d, f.decimals)));
  });
  const changed = rows.filter((r) => r.classList.contains('differs')).length;
  root.replaceChildren(
    element('h3', {}, 'A and B from the same seed'),
    element('p', { class: 'note' }, changed ? `${changed} of ${figures.length} figures differ.` : 'Every figure is the same.'),
    element('table', { class: 'comparison', 'data-test': 'comparison' },
      element('thead', {}, element('tr', {}, element('th', {}, 'figure'), element('th', {}, 'A'), element('th', {}, 'B'), element('th', {}, 'B − A'))),
      element('tbody', {}, rows)));
}

// Keeps the page light for runs with thousands of lines.
const MOST_LINES = 1500;

export function renderTimeline(root, runs, onPick) {
  const items = [];
  for (const run of runs) {
    for (const line of run.report.timeline) items.push({ run: run.label, line });
  }
  items.sort((x, y) => x.line.t - y.line.t);
  const shown = items.slice(0, MOST_LINES);
  const list = element('ol', { class: `timeline${runs.length > 1 ? ' tagged' : ''}`, 'data-test': 'timeline' }, shown.map((item) => {
    const { line } = item;
    const row = element('li', {
      class: `line who-${line.who}`, tabindex: line.who === 'world' ? null : '0', 'data-event': line.event,
      onclick: () => line.who !== 'world' && pick(row, item),
      onkeydown: (e) => { if ((e.key === 'Enter' || e.key === ' ') && line.who !== 'world') { e.preventDefault(); pick(row, item); } },
    },
    element('span', { class: 'time' }, formatFixed(line.t, 2)),
    runs.length > 1 ? element('span', { class: `run-tag run-${item.run}` }, item.run) : null,
    element('span', { class: 'text' }, line.text));
    return row;
  }));
  const pick = (row, item) => {
    for (const other of list.querySelectorAll('.selected')) other.classList.remove('selected');
    row.classList.add('selected');
    onPick(item);
  };
  root.replaceChildren(
    element('h3', {}, 'Timeline'),
    element('p', { class: 'note' }, 'Click a reaction to mark it on the charts and the map.'),
    list,
    ...(items.length > MOST_LINES ? [element('p', { class: 'note' }, `… and ${items.length - MOST_LINES} more lines.`)] : []));
}
