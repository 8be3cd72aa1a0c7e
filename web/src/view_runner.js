// Runs what the view shown needs once its inputs settle, and shows it. Each
// view keeps its last result while its inputs stay the same, and a result
// that no longer answers the inputs says so (running again, an error, a box
// that holds no value, stopped). Views are independent: a view left while
// its runs go on (many seeds) carries on, and shows its result on return.
//
// Stop ends every run at once; the views keep their last complete results.
// A run that is no longer wanted and holds up the others (a long single
// run, which cannot pause) is ended the same way when the inputs change.

// Changes closer together than this make one run.
const SETTLE_MS = 120;
// A run no longer wanted is ended, not waited for, once it has taken this long.
const LONG_RUN_MS = 1000;

export class ViewRunner {
  // views: { run, compare, stats, one } (each a ViewFrame with key, start,
  // show, statusOf; onPool when its runs are on the pool, which can be
  // cancelled between chunks); blockers(state): the sentence naming the
  // boxes that hold no
  // value, or null; exposed: what the browser tests read.
  constructor({ client, store, views, status, blockers, exposed, ask }) {
    Object.assign(this, { client, store, views, status, blockers, exposed, ask });
    this.jobs = {};
    this.shown = {};
    this.stoppedKey = {};
    this.timer = null;
    store.subscribe(() => this.changed());
  }

  get state() {
    return this.store.state;
  }

  scenarioKey(s = this.state.scenario) {
    return s.custom ? `opened:${s.id}` : `bundled:${s.file}`;
  }

  // Everything a view's result depends on.
  keyOf(view) {
    return JSON.stringify([view, this.scenarioKey(), this.state.seed, this.views[view].key(this.state)]);
  }

  changed() {
    clearTimeout(this.timer);
    const view = this.state.view;
    for (const [name, frame] of Object.entries(this.views)) frame.node.hidden = name !== view;
    const blocked = this.blockers(this.state);
    if (blocked) {
      this.views[view].mark('blocked');
      this.exposed.last = {};
      this.status.failed(blocked);
      return;
    }
    this.timer = setTimeout(() => this.refresh(), SETTLE_MS);
    if (this.shown[view]?.key !== this.keyOf(view) && this.stoppedKey[view] !== this.keyOf(view)) {
      this.views[view].mark('running');
      this.status.busy('Running…');
    }
  }

  // Shows the view's result for the current inputs: kept, on its way, or
  // asked for now. `again`: also when these inputs were stopped.
  refresh(again = false) {
    clearTimeout(this.timer);
    if (this.blockers(this.state)) return;
    const view = this.state.view;
    const key = this.keyOf(view);
    const frame = this.views[view];
    const job = this.jobs[view];
    if (job?.key === key) {
      frame.mark('running');
      this.status.busy('Running…');
      return;
    }
    if (job) this.drop(view);
    if (this.shown[view]?.key === key) {
      this.exposed.last = { [view]: this.shown[view].answer };
      frame.mark(null);
      this.status.done(this.shown[view].status);
      return;
    }
    if (this.stoppedKey[view] === key && !again) {
      this.showStopped(view);
      return;
    }
    delete this.stoppedKey[view];
    this.begin(view, key);
  }

  // A job no longer wanted: cancelled, or ended with every run when it
  // cannot pause and has been going for long.
  drop(view) {
    const job = this.jobs[view];
    delete this.jobs[view];
    job.answer.cancel?.();
    if (!this.views[view].onPool && performance.now() - job.started > LONG_RUN_MS) this.client.restartRuns();
  }

  begin(view, key) {
    const frame = this.views[view];
    const state = this.state;
    const scenario = state.scenario;
    const payload = scenario.custom ? { file: scenario.file, bytes: scenario.bytes } : { file: scenario.file, text: scenario.text };
    const answer = frame.start(state, this.ask, payload, this.scenarioKey(scenario));
    const job = { key, answer, started: performance.now() };
    this.jobs[view] = job;
    this.exposed.last = {};
    frame.mark('running');
    this.status.busy('Running…');
    answer.then((result) => {
      if (this.jobs[view] !== job) return;
      delete this.jobs[view];
      if (result.cancelled) return;
      frame.show(result, scenario.name ?? scenario.file);
      frame.hasResult = true;
      this.shown[view] = { key, answer: result, status: frame.statusOf(result) };
      if (this.state.view === view && this.keyOf(view) === key) this.refresh();
    }, (error) => {
      if (this.jobs[view] !== job) return;
      delete this.jobs[view];
      const kind = error.detail?.kind;
      if (kind === 'stopped') this.stoppedKey[view] = key;
      if (this.state.view !== view || this.keyOf(view) !== key) return;
      if (kind === 'stopped') {
        this.showStopped(view);
      } else if (kind === 'interrupted') {
        this.refresh();
      } else {
        this.exposed.last = { error: error.message };
        frame.mark('failed');
        this.status.failed(error.message);
      }
    });
  }

  showStopped(view) {
    const frame = this.views[view];
    frame.mark('stopped');
    this.exposed.last = {};
    const done = frame.doneFor?.(this.state, this.scenarioKey());
    const kept = this.shown[view] ? 'The result below is the last complete one, from before the last change.' : 'There is no result yet.';
    this.status.stopped(done
      ? `Stopped after ${done.count} of ${done.runs} ${done.unit ?? 'runs'}. ${kept} Run again carries on with the ${done.runs - done.count} left.`
      : `Stopped. ${kept}`);
  }

  // Stop: every run ends now, and a view that runs in rounds starts no more.
  stop() {
    for (const job of Object.values(this.jobs)) job.answer.stop?.();
    this.client.stopRuns();
  }
}
