// The timeline of reactions, in time order; in a comparison each line says
// whose run it is from. A reaction's line is a button: choosing it marks
// the reaction on the charts and the map. The world's lines are text only.
import { element, formatFixed } from './format.js';

// Keeps the page light for runs with thousands of lines.
const MOST_LINES = 1500;

export function renderTimeline(root, runs, onPick) {
  const items = [];
  for (const run of runs) {
    for (const line of run.report.timeline) items.push({ run: run.label, line });
  }
  items.sort((x, y) => x.line.t - y.line.t);
  const tagged = runs.length > 1;
  const list = element('ol', { class: `timeline${tagged ? ' tagged' : ''}`, 'data-test': 'timeline' }, items.slice(0, MOST_LINES).map((item) => {
    const { line } = item;
    const parts = [
      element('span', { class: 'time' }, formatFixed(line.t, 2), element('span', { class: 'unit' }, ' s')),
      tagged ? element('span', { class: `run-tag run-${item.run}`, 'aria-label': `run ${item.run}` }, item.run) : null,
      element('span', { class: 'text' }, line.text),
    ];
    const row = element('li', { class: `line who-${line.who}`, 'data-event': line.event });
    row.append(line.who === 'world'
      ? element('div', { class: 'line-body' }, parts)
      : element('button', { type: 'button', class: 'line-body', 'aria-pressed': 'false', onclick: () => pick(row, item) }, parts));
    return row;
  }));
  const pick = (row, item) => {
    for (const other of list.querySelectorAll('.selected')) {
      other.classList.remove('selected');
      other.firstChild.setAttribute('aria-pressed', 'false');
    }
    row.classList.add('selected');
    row.firstChild.setAttribute('aria-pressed', 'true');
    onPick(item);
  };
  root.replaceChildren(
    element('h3', {}, 'Timeline'),
    element('p', { class: 'note' }, 'Choose a reaction to mark it on the charts and the map.'),
    list,
    ...(items.length > MOST_LINES ? [element('p', { class: 'note' }, `… and ${items.length - MOST_LINES} more lines.`)] : []));
}
