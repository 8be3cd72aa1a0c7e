// Compare A · B: what each set does next to the defaults, both sets from the
// same seed with their stories and their figures side by side, the curves
// overlaid and both timelines in one.
import { Charts } from './charts.js';
import { EffectsView } from './effects_view.js';
import { renderComparison } from './results.js';
import { renderTimeline } from './timeline.js';
import { element, formatFixed } from './format.js';
import { ViewFrame } from './view_frame.js';

export class CompareView extends ViewFrame {
  constructor({ figures, limits, ask }) {
    super('compare');
    this.figures = figures;
    this.effects = new EffectsView(['a', 'b'], ask);
    this.table = element('section', { class: 'card' });
    const charts = element('section', { class: 'card charts' });
    this.timeline = element('section', { class: 'card timeline-card' });
    this.node.prepend(this.effects.node);
    this.node.append(this.table, charts, this.timeline);
    this.charts = new Charts(charts, limits);
  }

  key(state) {
    return [state.a, state.b];
  }

  start(state, ask, scenario) {
    return ask('compare', { scenario, a: state.a, b: state.b, seed: state.seed });
  }

  show(answer) {
    renderComparison(this.table, answer, this.figures);
    const runs = [{ label: 'A', report: answer.a }, { label: 'B', report: answer.b, dash: true }];
    this.charts.render(runs);
    renderTimeline(this.timeline, runs, (item) => this.charts.select(item));
  }

  statusOf(answer) {
    return `Both runs from seed ${answer.seed_text}, in ${formatFixed(answer.millis, 0)} ms.`;
  }
}
