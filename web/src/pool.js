// Many runs of one scenario spread over several workers, each with its own
// instance of the module. A batch is a task ({ scenario, settings: [values,
// ...] }) and its jobs ([{ settings: index into task.settings, seed: 'text'
// }, ...]): the runs over many seeds are one settings at many seeds, a sweep
// is many settings at the same seeds. Jobs are handed out a few at a time (about a
// tenth of a second's work, fewer towards the end), so that a slow seed
// does not leave the other workers idle; the results come back in job order.
//
// Each worker reads a batch's scenario and settings once, on its first
// chunk of that batch. Workers start when there is work, and stay for the
// next batch. Stop ends every worker at once. A module's memory never
// shrinks once grown: a worker whose memory brings the pool past its budget
// is ended after its chunk (the others carry on), so a scenario that needs
// much memory runs on fewer workers instead of exhausting the browser.

// The most workers of the pool. Each holds an instance of the module (the
// compiled code is shared): about 10 MiB resident in Chromium once it has
// run the default scenario, more for a larger scenario, whose runs grow each
// instance's memory to what one run needs. Sixteen take about 160 MiB for
// the default scenario; more would add memory for little time saved on the
// machines players have, since 200 seeds are already about a dozen chunks
// per worker at sixteen.
export const MOST_POOL_WORKERS = 16;
// The pool's module memory, summed, past which a worker is ended rather than
// given more work: a scenario that needs much memory per run runs on fewer
// workers, and the pool holds no more than this (or one run's need).
export const POOL_MEMORY_BUDGET = 1024 * 1048576;

// A worker per core the browser reports, at most MOST_POOL_WORKERS.
export function poolSize(cores = navigator.hardwareConcurrency) {
  return Math.max(1, Math.min(cores || 2, MOST_POOL_WORKERS));
}

// A chunk aims at this much work, in milliseconds.
const CHUNK_MILLIS = 100;
const MOST_JOBS_PER_CHUNK = 64;

// A request's refusal, of a kind the views tell apart ('stopped',
// 'interrupted', 'failure', ...).
export function refusal(message, kind) {
  return Object.assign(new Error(message), { detail: { kind } });
}

// What a worker that stopped by itself (its onerror) leaves to say.
export function workerStopped(event) {
  event.preventDefault?.();
  return refusal(`the preview's worker stopped (${event.message || 'no reason given'}); try again`, 'failure');
}

export class WorkerPool {
  // spawn(): a Worker (or anything with postMessage, terminate, onmessage,
  // onerror) running the page's worker code. size: the most workers.
  // memoryBudget: bytes of module memory, summed over the workers, past
  // which a worker is ended rather than given more work (one always stays).
  constructor({ spawn, size, memoryBudget }) {
    Object.assign(this, { spawn, size: Math.max(1, size), memoryBudget });
    this.slots = [];
    this.batches = [];
    this.nextId = 1;
  }

  // Runs `jobs` of `task`. onResults({ start, rows }) gets each chunk's
  // results as it comes (rows[k] answers jobs[start + k]), also chunks that
  // finish after a cancel. Resolves to every job's result in job order, or
  // { cancelled: true }; rejects with the error of a job that failed. The
  // answer's cancel() hands out no more of its jobs.
  run(task, jobs, onResults = () => {}) {
    const batch = {
      id: this.nextId++, task, jobs, onResults, next: 0, finished: 0, results: new Array(jobs.length),
      perJob: null, settled: false,
    };
    const answer = new Promise((resolve, reject) => Object.assign(batch, { resolve, reject }));
    answer.cancel = () => this.settle(batch, (b) => b.resolve({ cancelled: true }));
    if (jobs.length === 0) {
      this.settle(batch, (b) => b.resolve([]));
      return answer;
    }
    this.batches.push(batch);
    this.dispatch();
    return answer;
  }

  // Ends every worker now; every batch under way is refused with `reason`.
  stop(reason) {
    for (const slot of this.slots) slot.worker.terminate();
    this.slots = [];
    for (const batch of [...this.batches]) this.settle(batch, (b) => b.reject(reason));
  }

  // How many workers there are now, and their modules' memory in bytes.
  memory() {
    return { workers: this.slots.length, bytes: this.slots.reduce((sum, s) => sum + s.heap, 0) };
  }

  settle(batch, how) {
    if (batch.settled) return;
    batch.settled = true;
    this.batches = this.batches.filter((b) => b !== batch);
    how(batch);
  }

  // Gives every idle worker a chunk, starting workers while there is more
  // work than workers.
  dispatch() {
    for (;;) {
      const batch = this.batches.find((b) => b.next < b.jobs.length);
      if (!batch) return;
      let slot = this.slots.find((s) => !s.chunk);
      if (!slot) {
        if (this.slots.length >= this.size) return;
        slot = this.startWorker();
      }
      this.send(slot, batch);
    }
  }

  startWorker() {
    const slot = { worker: this.spawn(), chunk: null, taskId: null, heap: 0, nextMessage: 1 };
    slot.worker.onmessage = (event) => this.receive(slot, event.data);
    slot.worker.onerror = (event) => this.fail(slot, Object.assign(workerStopped(event), { fatal: true }));
    this.slots.push(slot);
    return slot;
  }

  // How many jobs the next chunk of `batch` gets: one while it is not known
  // how long a job takes, then about CHUNK_MILLIS of work, and no more than
  // a share of what is left, so that the workers finish together.
  chunkSize(batch) {
    const left = batch.jobs.length - batch.next;
    if (batch.perJob === null) return 1;
    const byTime = Math.floor(CHUNK_MILLIS / Math.max(batch.perJob, 0.01));
    const byShare = Math.ceil(left / (2 * this.size));
    return Math.max(1, Math.min(byTime, byShare, MOST_JOBS_PER_CHUNK, left));
  }

  send(slot, batch) {
    const start = batch.next;
    const count = this.chunkSize(batch);
    batch.next += count;
    const id = slot.nextMessage++;
    slot.chunk = { id, batch, start, count, sent: performance.now() };
    // The scenario and settings travel once per worker and batch.
    const task = slot.taskId === batch.id ? { id: batch.id } : { id: batch.id, ...batch.task };
    slot.taskId = batch.id;
    slot.worker.postMessage({ id, type: 'seeds', payload: { task, jobs: batch.jobs.slice(start, start + count) } });
  }

  receive(slot, { id, result, error }) {
    const chunk = slot.chunk;
    if (!chunk || chunk.id !== id) return;
    if (error) {
      this.fail(slot, error);
      return;
    }
    slot.chunk = null;
    slot.heap = result.heap;
    const { batch, start, count } = chunk;
    batch.perJob = (performance.now() - chunk.sent) / count;
    for (let k = 0; k < count; k++) batch.results[start + k] = result.rows[k];
    batch.onResults({ start, rows: result.rows });
    batch.finished += count;
    if (batch.finished === batch.jobs.length) this.settle(batch, (b) => b.resolve(b.results));
    if (this.memory().bytes > this.memoryBudget && this.slots.length > 1) this.retire(slot);
    this.dispatch();
  }

  // A chunk that failed refuses its batch (`error` as the worker sent it:
  // { message, detail, fatal }). A worker whose module failed, or that
  // stopped, is ended; another starts when there is work.
  fail(slot, error) {
    const batch = slot.chunk?.batch;
    slot.chunk = null;
    if (error.fatal || !batch) this.retire(slot);
    if (batch) this.settle(batch, (b) => b.reject(Object.assign(new Error(error.message), { detail: error.detail })));
    this.dispatch();
  }

  retire(slot) {
    slot.worker.terminate();
    this.slots = this.slots.filter((s) => s !== slot);
  }
}
