// The figures of runs over many seeds, kept per inputs (scenario, seed,
// settings) however many runs were asked for: asking for more seeds carries
// on from those done, fewer need no run at all, and a Stop or another view
// loses nothing done. The pool's workers finish runs in any order: each
// collection holds the runs from its first seed on without a gap, each
// figure a column in seed order, and keeps the runs finished beyond the
// first gap aside until the gap is filled.

// Collections kept; each holds at most MOST_RUNS runs.
const MOST_KEPT = 4;

export class SeedRuns {
  constructor() {
    this.collections = new Map();
  }

  // The collection for `key`, the most recently used kept last.
  of(key) {
    let found = this.collections.get(key);
    this.collections.delete(key);
    found ??= { first: null, count: 0, columns: {}, ahead: new Map(), millis: 0 };
    this.collections.set(key, found);
    for (const old of this.collections.keys()) if (this.collections.size > MOST_KEPT) this.collections.delete(old);
    return found;
  }
}

// Keeps the figures ({ key: value }) of run number `index` (0 for the first
// seed); a run already kept is left as it is.
export function keepRun(collection, index, row) {
  if (index < collection.count || collection.ahead.has(index)) return;
  collection.ahead.set(index, row);
  while (collection.ahead.has(collection.count)) {
    const next = collection.ahead.get(collection.count);
    collection.ahead.delete(collection.count);
    for (const [key, value] of Object.entries(next)) (collection.columns[key] ??= []).push(value);
    collection.count++;
  }
}

// How many of the first `runs` runs are done.
export function runsDone(collection, runs) {
  let done = Math.min(collection.count, runs);
  for (const index of collection.ahead.keys()) if (index < runs) done++;
  return done;
}

// The run numbers below `runs` not yet done, in order.
export function runsLeft(collection, runs) {
  const left = [];
  for (let i = collection.count; i < runs; i++) if (!collection.ahead.has(i)) left.push(i);
  return left;
}

// The first `runs` values of each figure.
export function firstRuns(collection, runs) {
  return Object.fromEntries(Object.entries(collection.columns).map(([key, column]) => [key, column.slice(0, runs)]));
}
