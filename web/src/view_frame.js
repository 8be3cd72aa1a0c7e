// What every view has: its panel (the tab panel of its tab) and the note
// that says when what it shows no longer answers the inputs.
import { element } from './format.js';

const STALE_WORDS = {
  running: 'Running again: what is shown below is from before the last change.',
  failed: 'Not updated: the current inputs give the error above; what is shown below is from before.',
  blocked: 'Not updated: a box above holds something that is not a value; what is shown below is from before.',
  stopped: 'Stopped: what is shown below is the last complete result, from before the last change.',
};

export class ViewFrame {
  constructor(view) {
    this.staleNote = element('p', { class: 'stale-note', 'data-test': 'stale-note' });
    this.node = element('div', { class: 'view', id: `view-${view}`, 'data-test': `view-${view}`, tabindex: '0' }, this.staleNote);
    this.hasResult = false;
  }

  // why: null (current), or a key of STALE_WORDS. A view with no result yet
  // has nothing to mark.
  mark(why) {
    if (!why || !this.hasResult) {
      delete this.node.dataset.stale;
      return;
    }
    this.node.dataset.stale = why;
    this.staleNote.textContent = STALE_WORDS[why];
  }
}
