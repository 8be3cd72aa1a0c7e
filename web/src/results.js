// What a run did, for players first: the run's story in sentences, the few
// figures a player asks about, and every figure with the simulator's words
// under "For modders". A and B side by side, each difference coloured by
// whether it is better or worse for the player.
import { element, formatFixed, formatSigned, shownValue } from './format.js';

const GROUPS = [
  { title: 'Your character', who: 'character' },
  { title: 'Your horse', who: 'horse' },
  { title: 'What the plugin did', who: 'world' },
];

let tipCount = 0;

// A figure's plain name, its explanation shown as a tooltip on hover and on
// keyboard focus, and tied to the name for assistive technology.
export function figureName(figure) {
  const id = `figure-tip-${++tipCount}`;
  return element('span', { class: 'term-wrap' },
    element('span', { class: 'term', tabindex: '0', 'aria-describedby': id }, figure.plain),
    element('span', { class: 'tip', role: 'tooltip', id }, figure.explain));
}

// The value as players read it: the death as its sentence, every other
// figure as the command line prints it.
function shownFigure(figure, summary, story) {
  return figure.key === 'died' ? story.death : formatFixed(summary[figure.key], figure.decimals);
}

export function renderStory(story, label = null) {
  return element('p', { class: 'story', 'data-test': 'story' },
    label ? element('span', { class: `run-tag run-${label}` }, label) : null, label ? ' ' : null,
    story.sentences.join(' '));
}

export function renderSummary(root, { report, story }, figures) {
  const lead = figures.filter((f) => f.first_glance > 0).sort((x, y) => x.first_glance - y.first_glance);
  const cell = (f) => element('div', { class: 'figure', 'data-key': f.key },
    element('dt', {}, figureName(f)),
    element('dd', { class: f.key === 'died' ? 'sentence' : null }, shownFigure(f, report.summary, story)));
  const groups = GROUPS.map((g) => {
    const rows = figures.filter((f) => f.who === g.who).map((f) => element('tr', { 'data-key': f.key },
      element('th', { scope: 'row' }, figureName(f)),
      element('td', { class: 'value' }, shownFigure(f, report.summary, story)),
      element('td', { class: 'modders-label' }, f.label)));
    return element('tbody', {}, element('tr', { class: 'group' }, element('th', { colspan: '3', scope: 'rowgroup' }, g.title)), rows);
  });
  root.replaceChildren(
    element('h3', {}, 'What happens in this run'),
    renderStory(story),
    element('dl', { class: 'figures lead', 'data-test': 'lead-figures' }, lead.map(cell)),
    element('details', { class: 'modders', 'data-test': 'all-figures' },
      element('summary', {}, 'For modders: every figure, in the simulator\u2019s words too'),
      element('p', { class: 'note' }, `${report.scenario.passes} passes of the plugin (script turns) in ${formatFixed(report.scenario.seconds, 1)} s of game time.`),
      element('div', { class: 'table-scroll' },
        element('table', { class: 'all-figures' },
          element('thead', {}, element('tr', {}, element('th', {}, 'Figure'), element('th', {}, 'Value'), element('th', {}, 'As the terminal names it'))),
          groups))));
}

// Whether a difference of `d` in `figure` is better or worse for the player
// in B; null where neither applies.
function verdict(figure, d) {
  if (d === 0 || !figure.better) return null;
  return (d < 0) === (figure.better === 'lower') ? 'better' : 'worse';
}

export function renderComparison(root, comparison, figures) {
  const { stories } = comparison;
  const rows = figures.map((f) => {
    const a = comparison.a.summary[f.key];
    const b = comparison.b.summary[f.key];
    // The difference of the values as shown, as run --vs prints it.
    const d = shownValue(b, f.decimals) - shownValue(a, f.decimals);
    const judged = verdict(f, d);
    const number = f.key === 'died' ? '' : formatSigned(d, f.decimals);
    return element('tr', { 'data-key': f.key, class: d !== 0 ? 'differs' : null },
      element('th', { scope: 'row' }, figureName(f)),
      element('td', {}, shownFigure(f, comparison.a.summary, stories.a)),
      element('td', {}, shownFigure(f, comparison.b.summary, stories.b)),
      element('td', { class: `difference ${judged ?? 'neither'}` },
        d === 0 ? '' : element('span', { class: 'number' }, number),
        judged ? element('span', { class: 'verdict' }, number ? ` ${judged}` : judged) : null));
  });
  const changed = rows.filter((r) => r.classList.contains('differs')).length;
  root.replaceChildren(
    element('h3', {}, 'A and B from the same seed'),
    renderStory(stories.a, 'A'),
    renderStory(stories.b, 'B'),
    element('p', { class: 'note' }, changed ? `${changed} of ${figures.length} figures differ.` : 'Every figure is the same.'),
    element('p', { class: 'legend', 'data-test': 'comparison-legend' },
      element('span', { class: 'difference better' }, 'Green'), ': better for you with B. ',
      element('span', { class: 'difference worse' }, 'Red'), ': worse for you with B. ',
      'Uncoloured: neither better nor worse (what the plugin did, such as chances to trip).'),
    element('div', { class: 'table-scroll' },
      element('table', { class: 'comparison', 'data-test': 'comparison' },
        element('thead', {}, element('tr', {}, element('th', {}, 'Figure'), element('th', {}, 'A'), element('th', {}, 'B'), element('th', {}, 'B compared with A'))),
        element('tbody', {}, rows))));
}
