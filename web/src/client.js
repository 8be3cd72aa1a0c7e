// Talks to the module in two workers: the runs go to one, everything quick
// (the settings tables, reading a file, writing a settings file, the
// statistics of finished runs) to the other, so that saving and opening a
// file are answered while a run goes on. Each request gets a promise
// (carrying the request's id); progress reports go to a callback.
//
// cancel(id) stops a request that has not started, or a run over many seeds
// at its next pause. stopRuns() ends every run at once by replacing the
// runs' worker (restartRuns() too, for the page's own reasons). A worker whose module failed is replaced too; the requests
// it still held are refused as interrupted.
import workerSource from 'worker-source';

const RUN_REQUESTS = new Set(['run', 'compare', 'stats']);

function refusal(message, kind) {
  return Object.assign(new Error(message), { detail: { kind } });
}

class Lane {
  constructor(url) {
    this.url = url;
    this.pending = new Map();
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.restart(refusal(`the preview's worker stopped (${event.message || 'no reason given'}); try again`, 'failure'));
    };
  }

  receive({ id, result, error, progress }) {
    const request = this.pending.get(id);
    if (!request) return;
    if (progress) {
      request.onProgress?.(progress);
      return;
    }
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

  send(id, type, payload, onProgress) {
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, onProgress });
      this.worker.postMessage({ id, type, payload });
    });
  }
}

export class PreviewClient {
  constructor() {
    const url = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
    this.quick = new Lane(url);
    this.runs = new Lane(url);
    this.nextId = 1;
  }

  request(type, payload = {}, onProgress = null) {
    const id = this.nextId++;
    const answer = (RUN_REQUESTS.has(type) ? this.runs : this.quick).send(id, type, payload, onProgress);
    answer.id = id;
    return answer;
  }

  cancel(id) {
    for (const lane of [this.quick, this.runs]) {
      if (lane.pending.has(id)) lane.worker.postMessage({ type: 'cancel', payload: { id } });
    }
  }

  // Whether any run is on its way.
  running() {
    return this.runs.pending.size > 0;
  }

  stopRuns() {
    this.runs.restart(refusal('stopped', 'stopped'));
  }

  // Ends every run for the page's own reasons; the runs still wanted are
  // asked for again.
  restartRuns() {
    this.runs.restart(refusal('the runs were restarted', 'interrupted'));
  }
}
