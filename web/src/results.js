// The summary of a run and the side-by-side summaries of A and B.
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
