// Runs over many seeds kept per inputs (node alone): runs finished in any
// order merge into columns in seed order, a run is never kept twice, and
// what is done and left is counted from the runs asked for.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { SeedRuns, firstRuns, keepRun, runsDone, runsLeft } from '../src/seed_runs.js';

const row = (i) => ({ health: 400 - i, died: i % 2 });

test('runs finished out of order fill the columns in seed order', () => {
  const cases = [
    { what: 'in order', order: [0, 1, 2, 3, 4] },
    { what: 'the first last', order: [4, 3, 2, 1, 0] },
    // Repeats: a cancelled batch's chunk finishing after the next batch ran the same seeds.
    { what: 'interleaved, with repeats', order: [2, 0, 2, 4, 1, 0, 3, 4] },
  ];
  for (const { what, order } of cases) {
    const collection = new SeedRuns().of('k');
    for (const i of order) keepRun(collection, i, row(i));
    assert.equal(collection.count, 5, what);
    assert.equal(collection.ahead.size, 0, what);
    assert.deepEqual(firstRuns(collection, 5), { health: [400, 399, 398, 397, 396], died: [0, 1, 0, 1, 0] }, what);
    assert.deepEqual(firstRuns(collection, 2), { health: [400, 399], died: [0, 1] }, what);
  }
});

test('what is done and what is left, with runs beyond a gap', () => {
  const collection = new SeedRuns().of('k');
  for (const i of [0, 1, 2, 5, 6, 9]) keepRun(collection, i, row(i));
  const cases = [
    { runs: 3, done: 3, left: [] },
    { runs: 6, done: 4, left: [3, 4] },
    { runs: 8, done: 5, left: [3, 4, 7] },
    { runs: 12, done: 6, left: [3, 4, 7, 8, 10, 11] },
  ];
  for (const { runs, done, left } of cases) {
    assert.equal(runsDone(collection, runs), done, `${runs} runs`);
    assert.deepEqual(runsLeft(collection, runs), left, `${runs} runs`);
  }
  assert.equal(collection.count, 3, 'the columns hold the runs up to the gap');
});

test('the collections of the most recently used inputs are kept', () => {
  const runs = new SeedRuns();
  const first = runs.of('a');
  keepRun(first, 0, row(0));
  for (const key of ['b', 'c', 'a', 'd', 'e']) runs.of(key);
  assert.equal(runs.of('a'), first, 'used again, kept');
  for (const key of ['f', 'g', 'h', 'i']) runs.of(key);
  assert.notEqual(runs.of('a'), first, 'left unused, dropped');
});
