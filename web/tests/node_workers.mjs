// The page's worker code run by Node's worker_threads, for tests and
// benchmarks of the pool without a browser. The module is built for web
// pages and workers: a worker here gets the few names it looks for (self,
// importScripts, location) and its messages travel as the page's do.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';
import { workerSource } from '../worker_source.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

export const modulePath = process.env.THORNBRAKE_MODULE ??
  path.join(repository, 'build', 'web', 'web', 'thornbrake-preview-module.js');

const bootstrap = (before) => `
const { parentPort, workerData } = require('node:worker_threads');
globalThis.self = globalThis;
globalThis.location = { href: 'blob:node' };
globalThis.importScripts = () => {};
self.postMessage = (message) => parentPort.postMessage(message);
parentPort.on('message', (data) => self.onmessage?.({ data }));
${before}
require('node:vm').runInThisContext(workerData.source, { filename: 'thornbrake-worker.js' });
`;

// A spawn() for the pool: each call starts a worker that behaves as the
// page's Worker does (postMessage, onmessage, onerror, terminate). `before`:
// code the worker runs before the page's, to give it a harder world (a
// memory that cannot grow).
export async function nodeSpawner({ before = '' } = {}) {
  const source = await workerSource(modulePath);
  return () => {
    const worker = new Worker(bootstrap(before), { eval: true, workerData: { source } });
    const wrapped = {
      onmessage: null,
      onerror: null,
      postMessage: (message) => worker.postMessage(message),
      terminate: () => worker.terminate(),
      threadId: worker.threadId,
    };
    worker.on('message', (data) => wrapped.onmessage?.({ data }));
    worker.on('error', (error) => wrapped.onerror?.({ message: error.message }));
    return wrapped;
  };
}
