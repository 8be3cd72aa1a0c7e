// The figures of runs over many seeds, kept per inputs (scenario, seed,
// settings) however many runs were asked for: asking for more seeds carries
// on from those done, fewer need no run at all, and a Stop or another view
// loses nothing done. Each collection holds the seeds from its first on,
// without a gap, each figure a column.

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
    found ??= { first: null, count: 0, columns: {}, millis: 0, owner: null };
    this.collections.set(key, found);
    for (const old of this.collections.keys()) if (this.collections.size > MOST_KEPT) this.collections.delete(old);
    return found;
  }
}

// Appends the figures of consecutive runs ([{ key: value }]).
export function appendRows(collection, rows) {
  for (const row of rows) {
    for (const [key, value] of Object.entries(row)) (collection.columns[key] ??= []).push(value);
  }
  collection.count += rows.length;
}

// The first `runs` values of each figure.
export function firstRuns(collection, runs) {
  return Object.fromEntries(Object.entries(collection.columns).map(([key, column]) => [key, column.slice(0, runs)]));
}
