// The page's state in one place: every part of the page reads it from here
// and every change goes through set(). Each change is written to the address
// fragment. A change that replaces the player's values as a whole (Defaults,
// opening a file, copying the other set) becomes a step of the browser's
// history: Back, or the page's Undo, returns to the state before it.
//
// The states of this visit's history steps are kept (the scenario file, the
// drafts and the reports of opened files come back with them, which the
// fragment alone cannot bring); a step the page has not kept, such as a hand-edited
// fragment, is read from the fragment.

// History steps whose whole state the page keeps; older ones fall back to
// their fragment.
const MOST_KEPT_STEPS = 100;

export class Store {
  // fragmentOf(state): the fragment for a state; fromFragment(hash): the
  // state a fragment describes (a promise).
  constructor({ fragmentOf, fromFragment }) {
    this.state = null;
    this.fragmentOf = fragmentOf;
    this.fromFragment = fromFragment;
    this.listeners = [];
    this.steps = new Map();
    this.nextStep = 1;
    this.step = null;
  }

  // The first state, once every part of the page listens.
  start(initial) {
    this.state = initial;
    this.write(null);
    this.notify(null);
    window.addEventListener('popstate', (event) => this.returned(event.state?.step));
    // A fragment edited by hand changes the address without a step of ours.
    window.addEventListener('hashchange', () => { if (location.hash !== this.written) this.returned(null); });
  }

  subscribe(listener) {
    this.listeners.push(listener);
  }

  // Merges `change` into the state. `undo`: the words for what the change
  // did ("Set A reset to the defaults"), which makes it a step Back can undo.
  set(change, { undo = null } = {}) {
    const previous = this.state;
    this.state = { ...this.state, ...change };
    this.write(undo);
    this.notify(previous);
  }

  // What the step shown undoes, when it is one of ours: { words }.
  undoable() {
    return this.steps.get(this.step)?.undo ?? null;
  }

  undo() {
    if (this.undoable()) history.back();
  }

  write(undo) {
    const fragment = this.fragmentOf(this.state);
    if (undo || this.step === null) {
      this.step = this.nextStep++;
      this.steps.set(this.step, { state: this.state, undo: undo ? { words: undo } : null });
      for (const old of this.steps.keys()) if (this.steps.size > MOST_KEPT_STEPS) this.steps.delete(old);
      history[undo ? 'pushState' : 'replaceState']({ step: this.step }, '', fragment);
    } else {
      this.steps.get(this.step).state = this.state;
      history.replaceState({ step: this.step }, '', fragment);
    }
    this.written = location.hash;
  }

  async returned(step) {
    const previous = this.state;
    const kept = this.steps.get(step);
    if (kept) {
      this.step = step;
      this.state = kept.state;
      this.written = location.hash;
    } else {
      this.state = await this.fromFragment(location.hash);
      this.step = null;
      this.write(null);
    }
    this.notify(previous);
  }

  notify(previous) {
    for (const listener of this.listeners) listener(this.state, previous);
  }
}
