// The runs behind the "One setting" view: the same seeds at each value of a
// setting (or pair of values of two), run on the pool and kept per inputs
// (scenario, seeds, settings A), so that the curve, the search for a target
// and the heat map share every run, and a Stop or another question loses
// nothing done. A value's runs are kept once all its seeds are done.
const MOST_KEPT = 4;

export class ValueRuns {
  constructor() {
    this.collections = new Map();
  }

  // The runs kept for `key` (point name -> its runs' figures, seed order),
  // the most recently used kept last.
  of(key) {
    const found = this.collections.get(key) ?? new Map();
    this.collections.delete(key);
    this.collections.set(key, found);
    for (const old of this.collections.keys()) if (this.collections.size > MOST_KEPT) this.collections.delete(old);
    return found;
  }
}

// A point's name: "TripChance=40" or "TripChance=40,TripCooldown=2".
export function pointName(keys, values) {
  return keys.map((k, i) => `${k}=${values[i]}`).join(',');
}

// Runs every point of `points` ([{ name, values: settings values }]) not yet
// in `kept`, over `seeds` seeds from `first` (text), on the pool through
// `ask`. onPoint(name) as each point's runs are all done. Resolves to
// { cancelled } when cancelled; the answer's cancel() hands out no more runs.
export function runPoints({ ask, scenario, points, kept, seeds, first, onPoint }) {
  const missing = points.filter((p) => !kept.has(p.name));
  if (!missing.length) return Object.assign(Promise.resolve({}), { cancel() {} });
  const jobs = [];
  missing.forEach((_, p) => {
    for (let i = 0; i < seeds; i++) jobs.push({ settings: p, seed: String(BigInt(first) + BigInt(i)) });
  });
  const partial = missing.map(() => ({ rows: new Array(seeds), done: 0 }));
  const batch = ask('seeds', { task: { scenario, settings: missing.map((p) => p.values) }, jobs }, ({ start, rows }) => {
    rows.forEach((row, k) => {
      const p = Math.floor((start + k) / seeds);
      const at = partial[p];
      at.rows[(start + k) % seeds] = row;
      if (++at.done === seeds) {
        kept.set(missing[p].name, at.rows);
        onPoint(missing[p].name);
      }
    });
  });
  const answer = batch.then((done) => (done.cancelled ? done : {}));
  answer.cancel = () => batch.cancel();
  return answer;
}
