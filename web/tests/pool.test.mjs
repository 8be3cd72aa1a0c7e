// The worker pool (node alone, with stand-in workers): every job run once
// and answered in job order whatever order the workers finish in, a task's
// inputs sent once per worker, cancel, Stop, failures, and the memory budget.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { WorkerPool, refusal } from '../src/pool.js';

// A stand-in for a page worker: answers each chunk after `delay(jobs)`
// milliseconds with one row per job ({ seed, settings }), or as `answer`
// says. Every worker made is kept in `made`, every message in `messages`.
function standIns({ delay = () => 1, answer = null, heap = () => 32 << 20 } = {}) {
  const made = [];
  const spawn = () => {
    const worker = {
      onmessage: null, onerror: null, terminated: false, messages: [],
      postMessage(message) {
        worker.messages.push(message);
        const { jobs } = message.payload;
        setTimeout(() => {
          if (worker.terminated) return;
          const custom = answer?.(worker, message);
          if (custom === 'silent') return;
          worker.onmessage({ data: custom ?? { id: message.id, result: { rows: jobs.map((j) => ({ ...j })), heap: heap(worker) } } });
        }, delay(jobs, worker));
      },
      terminate() { worker.terminated = true; },
    };
    made.push(worker);
    return worker;
  };
  return { spawn, made };
}

const task = { scenario: { file: 'default.toml', text: 'name = "x"' }, settings: [{}, { TripChance: 40 }] };
const jobsOf = (count, settings = 0) => Array.from({ length: count }, (_, i) => ({ settings, seed: String(100 + i) }));
const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error }));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('every job runs once and the results come in job order, however the workers finish', async () => {
  const cases = [
    { what: 'one worker', size: 1, jobs: jobsOf(7) },
    // Later seeds finish first: the merge must not follow arrival.
    { what: 'workers finishing out of order', size: 3, jobs: jobsOf(40), delay: (jobs) => 30 - (Number(jobs[0].seed) % 30) },
    // A sweep's jobs: the same seeds under two settings.
    { what: 'two settings at the same seeds', size: 2, jobs: [...jobsOf(12, 0), ...jobsOf(12, 1)] },
  ];
  for (const { what, size, jobs, delay } of cases) {
    const { spawn, made } = standIns({ delay });
    const pool = new WorkerPool({ spawn, size });
    const seen = [];
    const rows = await pool.run(task, jobs, ({ start, rows: chunk }) => chunk.forEach((row, k) => seen.push([start + k, row])));
    assert.deepEqual(rows, jobs, what);
    assert.deepEqual(seen.map(([index]) => index).sort((a, b) => a - b), jobs.map((_, i) => i), `${what}: each chunk reported once`);
    for (const [index, row] of seen) assert.deepEqual(row, jobs[index], what);
    const sent = made.flatMap((w) => w.messages.flatMap((m) => m.payload.jobs));
    assert.equal(sent.length, jobs.length, `${what}: no job sent twice`);
    assert.ok(made.length <= size, what);
    pool.stop(refusal('done', 'stopped'));
  }
});

test('a worker is given the scenario and settings once per batch, and chunks grow once a job\u2019s time is known', async () => {
  const { spawn, made } = standIns({ delay: () => 2 });
  const pool = new WorkerPool({ spawn, size: 2 });
  await pool.run(task, jobsOf(60));
  await pool.run(task, jobsOf(10));
  assert.equal(made.length, 2, 'the workers stay for the next batch');
  for (const worker of made) {
    const withInputs = worker.messages.filter((m) => m.payload.task.scenario);
    assert.equal(withInputs.length, 2, 'once per batch');
    assert.deepEqual(withInputs[0].payload.task.settings, task.settings);
    const sizes = worker.messages.map((m) => m.payload.jobs.length);
    assert.equal(sizes[0], 1, 'the first chunk measures');
    assert.ok(Math.max(...sizes) > 1, `chunks grow: ${sizes}`);
  }
  // Fewer jobs than workers start no more workers than there are jobs.
  const few = standIns();
  const small = new WorkerPool({ spawn: few.spawn, size: 8 });
  assert.deepEqual(await small.run(task, jobsOf(2)), jobsOf(2));
  assert.equal(few.made.length, 2);
  assert.deepEqual(await small.run(task, []), []);
});

test('cancel hands out no more jobs, but what finishes is still reported; Stop ends every worker', async () => {
  const { spawn, made } = standIns({ delay: () => 20 });
  const pool = new WorkerPool({ spawn, size: 2 });
  const reported = [];
  const answer = pool.run(task, jobsOf(50), ({ start, rows }) => reported.push(start + rows.length));
  await sleep(5);
  answer.cancel();
  assert.deepEqual(await answer, { cancelled: true });
  const sentBefore = made.flatMap((w) => w.messages).length;
  await sleep(60);
  assert.equal(made.flatMap((w) => w.messages).length, sentBefore, 'nothing more sent');
  assert.equal(reported.length, sentBefore, 'the chunks under way were reported');

  const running = settle(pool.run(task, jobsOf(50)));
  await sleep(5);
  const stopped = refusal('stopped', 'stopped');
  pool.stop(stopped);
  assert.equal((await running).error, stopped);
  assert.ok(made.every((w) => w.terminated));
  assert.deepEqual(pool.memory(), { workers: 0, bytes: 0 });
  // The next batch starts fresh workers.
  assert.deepEqual(await pool.run(task, jobsOf(3)), jobsOf(3));
  assert.ok(made.slice(-2).every((w) => !w.terminated));
});

test('a failed chunk refuses its batch; a failed module or a stopped worker is replaced', async () => {
  const inputError = { message: 'default.toml:3:1: expected a value', detail: { kind: 'scenario' } };
  const cases = [
    { what: 'a mistake in the input', answer: (w, m) => ({ id: m.id, error: inputError }), message: inputError.message, kind: 'scenario', kept: true },
    { what: 'a module that failed', answer: (w, m) => ({ id: m.id, error: { message: 'out of memory', detail: { kind: 'memory' }, fatal: true } }), message: 'out of memory', kind: 'memory', kept: false },
    { what: 'a worker that stopped', answer: (w) => { w.onerror({ message: 'boom' }); return 'silent'; }, message: /worker stopped \(boom\)/, kind: 'failure', kept: false },
  ];
  for (const { what, answer, message, kind, kept } of cases) {
    let failing = true;
    const { spawn, made } = standIns({ answer: (w, m) => (failing ? answer(w, m) : null) });
    const pool = new WorkerPool({ spawn, size: 1 });
    const { error } = await settle(pool.run(task, jobsOf(5)));
    assert.match(error.message, message instanceof RegExp ? message : new RegExp(message), what);
    assert.equal(error.detail.kind, kind, what);
    assert.equal(made[0].terminated, !kept, what);
    failing = false;
    assert.deepEqual(await pool.run(task, jobsOf(4)), jobsOf(4), `${what}: the pool carries on`);
    assert.equal(made.length, kept ? 1 : 2, what);
  }
});

test('workers whose memory brings the pool past its budget are ended, one always stays', async () => {
  const MiB = 1 << 20;
  const cases = [
    // 32 MiB each: four fit in 256 MiB.
    { heap: 32 * MiB, budget: 256 * MiB, workers: 4 },
    // 200 MiB each: one fits; the others end after their first chunk.
    { heap: 200 * MiB, budget: 256 * MiB, workers: 1 },
    // One run needs more than the whole budget: one worker still runs them.
    { heap: 600 * MiB, budget: 256 * MiB, workers: 1 },
  ];
  for (const { heap, budget, workers } of cases) {
    const { spawn } = standIns({ heap: () => heap, delay: () => 2 });
    const pool = new WorkerPool({ spawn, size: 4, memoryBudget: budget });
    assert.deepEqual(await pool.run(task, jobsOf(40)), jobsOf(40), `${heap / MiB} MiB`);
    assert.deepEqual(pool.memory(), { workers, bytes: workers * heap }, `${heap / MiB} MiB`);
  }
});
