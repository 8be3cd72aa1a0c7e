// The line under the view tabs that says what the page is doing, with Stop
// beside it for as long as a run is on its way, and Run again once a run was
// stopped. The body's data-state (busy, done, failed, stopped) tells the
// same to whoever reads the page's markup.
import { element } from './format.js';

export class StatusLine {
  constructor({ onStop, onRunAgain }) {
    this.text = element('span', { class: 'status-text', 'data-test': 'status' });
    // Outside what is announced: a count every second would be read out each time.
    this.elapsed = element('span', { class: 'status-elapsed', 'aria-hidden': 'true' });
    this.stopButton = element('button', { class: 'stop', 'data-test': 'stop', hidden: true, onclick: onStop }, 'Stop');
    this.againButton = element('button', { class: 'quiet small', 'data-test': 'run-again', hidden: true, onclick: onRunAgain }, 'Run again');
    this.node = element('div', { class: 'status', role: 'status', 'aria-live': 'polite' },
      this.text, this.elapsed, this.stopButton, this.againButton);
    this.timer = null;
  }

  // A moment's work (reading a file): the line says so, and afterwards what
  // it said before, unless something else has been said meanwhile.
  async during(text, work) {
    const before = this.said;
    this.show(text, 'busy');
    const mine = this.said;
    try {
      return await work();
    } finally {
      if (this.said === mine && before) this[before.how](before.text);
    }
  }

  // A run on its way: after a few seconds the line says for how long.
  busy(text) {
    this.show(text, 'busy');
    this.said = { how: 'busy', text };
    this.stopButton.hidden = false;
    const started = performance.now();
    this.timer = setInterval(() => {
      const seconds = Math.round((performance.now() - started) / 1000);
      if (seconds >= 2) this.elapsed.textContent = `${seconds} s so far`;
    }, 1000);
  }

  done(text) {
    this.show(text, 'done');
  }

  failed(text) {
    this.show(text, 'failed');
  }

  stopped(text) {
    this.show(text, 'stopped');
  }

  show(text, state) {
    this.said = { how: state, text };
    clearInterval(this.timer);
    this.timer = null;
    document.body.dataset.state = state;
    this.node.className = `status ${state}`;
    this.text.textContent = text;
    this.elapsed.textContent = '';
    this.stopButton.hidden = true;
    this.againButton.hidden = state !== 'stopped';
  }
}
