// Talks to the worker: each request gets a promise (carrying the request's
// id); progress reports go to a callback; cancel(id) stops a request that
// has not started, or a run over many seeds at its next pause. A worker
// whose module failed is replaced by a fresh one.
import workerSource from 'worker-source';

export class PreviewClient {
  constructor() {
    this.url = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
    this.nextId = 1;
    this.pending = new Map();
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.failAll(event.message || 'the preview worker stopped');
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
      if (error.fatal) this.restart();
      request.reject(Object.assign(new Error(error.message), { detail: error.detail }));
    } else {
      request.resolve(result);
    }
  }

  restart() {
    this.worker.terminate();
    this.failAll('the preview had to restart after a failure; try again');
    this.start();
  }

  failAll(message) {
    for (const request of this.pending.values()) request.reject(new Error(message));
    this.pending.clear();
  }

  request(type, payload = {}, onProgress = null) {
    const id = this.nextId++;
    const answer = new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, onProgress });
      this.worker.postMessage({ id, type, payload });
    });
    answer.id = id;
    return answer;
  }

  cancel(id) {
    if (this.pending.has(id)) this.worker.postMessage({ type: 'cancel', payload: { id } });
  }
}
