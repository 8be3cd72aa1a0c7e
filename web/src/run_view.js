// One run: what the settings do next to the defaults (at once, without a
// run), the run's story and its figures, the curves, the map and the
// timeline.
import { Charts } from './charts.js';
import { EffectsView } from './effects_view.js';
import { MapView } from './map.js';
import { renderSummary } from './results.js';
import { renderTimeline } from './timeline.js';
import { element, formatFixed } from './format.js';
import { ViewFrame } from './view_frame.js';

export class RunView extends ViewFrame {
  constructor({ figures, limits, ask }) {
    super('run');
    this.figures = figures;
    this.effects = new EffectsView(['a'], ask);
    this.summary = element('section', { class: 'card summary', 'data-test': 'summary' });
    const charts = element('section', { class: 'card charts' });
    const map = element('section', { class: 'card map' });
    this.timeline = element('section', { class: 'card timeline-card' });
    // The settings' effects follow the boxes, not the runs: they stand above
    // the note that marks a result from before.
    this.node.prepend(this.effects.node);
    this.node.append(this.summary, charts, element('div', { class: 'pair' }, map, this.timeline));
    this.charts = new Charts(charts, limits);
    this.map = new MapView(map);
  }

  key(state) {
    return [state.a];
  }

  start(state, ask, scenario) {
    return ask('run', { scenario, values: state.a, seed: state.seed });
  }

  show(answer) {
    const report = answer.report;
    renderSummary(this.summary, answer, this.figures);
    this.charts.render([{ label: 'A', report }]);
    this.map.render(report);
    renderTimeline(this.timeline, [{ label: 'A', report }], ({ line }) => {
      this.charts.select({ run: 'A', line });
      this.map.select(line);
    });
  }

  statusOf(answer) {
    const s = answer.report.scenario;
    return `Ran ${formatFixed(s.seconds, 1)} s of game time from seed ${answer.seed_text} in ${formatFixed(answer.millis, 0)} ms.`;
  }
}
