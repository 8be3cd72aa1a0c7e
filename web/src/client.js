// Talks to the module in workers: single runs go to one, everything quick
// (the settings tables, reading a file, writing a settings file, the
// statistics of finished runs) to another, so that saving and opening a
// file are answered while a run goes on; runs over many seeds ('seeds': a
// task and its jobs, see pool.js) go to a pool of workers. Each request gets
// a promise (carrying the request's id); a pool's results also go to a
// callback as they come.
//
// cancel(id) drops a request that has not started, or hands out no more of
// a pool batch's jobs. stopRuns() ends every run at once by
// replacing the runs' worker and ending the pool's (restartRuns() ends the
// single runs only, for the page's own reasons). A worker whose module
// failed is replaced too; the requests it still held are refused as
// interrupted.
import workerSource from 'worker-source';
import { POOL_MEMORY_BUDGET, WorkerPool, poolSize, refusal, workerStopped } from './pool.js';

const RUN_REQUESTS = new Set(['run', 'compare']);

class Lane {
  constructor(url) {
    this.url = url;
    this.pending = new Map();
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => this.restart(workerStopped(event));
  }

  receive({ id, result, error }) {
    const request = this.pending.get(id);
    if (!request) return;
    this.pending.delete(id);
    if (error) {
      request.reject(Object.assign(new Error(error.message), { detail: error.detail }));
      if (error.fatal) this.restart(refusal('the preview restarted after another request failed', 'interrupted'));
    } else {
      request.resolve(result);
    }
  }

  // A fresh worker; what the old one held is refused with `reason`.
  restart(reason) {
    this.worker.terminate();
    for (const request of this.pending.values()) request.reject(reason);
    this.pending.clear();
    this.start();
  }

  send(id, type, payload) {
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, type, payload });
    });
  }
}

// The module compiled from the wasm inside the worker's code, for the pool's
// workers to share (each then holds its own instance, not its own copy of
// the code); null when that fails, and each compiles its own.
function compileModule(source) {
  try {
    const base64 = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(source)[1];
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return WebAssembly.compile(bytes).catch(() => null);
  } catch {
    return Promise.resolve(null);
  }
}

export class PreviewClient {
  constructor() {
    const url = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
    this.quick = new Lane(url);
    this.runs = new Lane(url);
    // Compiled when the pool first starts a worker.
    let compiled = null;
    const spawn = () => {
      compiled ??= compileModule(workerSource);
      const worker = new Worker(url, { name: 'pool' });
      compiled.then((module) => {
        try {
          worker.postMessage({ type: 'module', payload: { module } });
        } catch {
          // A browser that cannot hand a compiled module to a worker.
          worker.postMessage({ type: 'module', payload: { module: null } });
        }
      });
      return worker;
    };
    this.pool = new WorkerPool({ spawn, size: poolSize(), memoryBudget: POOL_MEMORY_BUDGET });
    // The pool's batches under way: id -> cancel().
    this.batches = new Map();
    this.nextId = 1;
  }

  request(type, payload = {}, onResults = undefined) {
    const id = this.nextId++;
    let answer;
    if (type === 'seeds') {
      answer = this.pool.run(payload.task, payload.jobs, onResults);
      this.batches.set(id, answer.cancel);
      const forget = () => this.batches.delete(id);
      answer.then(forget, forget);
    } else {
      answer = (RUN_REQUESTS.has(type) ? this.runs : this.quick).send(id, type, payload);
    }
    answer.id = id;
    return answer;
  }

  cancel(id) {
    this.batches.get(id)?.();
    for (const lane of [this.quick, this.runs]) {
      if (lane.pending.has(id)) lane.worker.postMessage({ type: 'cancel', payload: { id } });
    }
  }

  stopRuns() {
    const stopped = refusal('stopped', 'stopped');
    this.runs.restart(stopped);
    this.pool.stop(stopped);
  }

  // Ends every run for the page's own reasons; the runs still wanted are
  // asked for again.
  restartRuns() {
    this.runs.restart(refusal('the runs were restarted', 'interrupted'));
  }
}
