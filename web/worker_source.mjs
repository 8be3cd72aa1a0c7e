// The code a worker of the page runs: the emscripten module (wasm inside)
// followed by the bundled src/worker.js. The page starts it from a Blob URL;
// the Node tests and benchmarks start it in worker_threads.
import { readFile } from 'node:fs/promises';
import * as esbuild from 'esbuild';

export const here = new URL('.', import.meta.url).pathname;

// The files esbuild made from `entry`, by extension.
export async function bundle(entry, extra = {}) {
  const result = await esbuild.build({
    entryPoints: [here + entry],
    bundle: true,
    write: false,
    minify: true,
    format: 'iife',
    target: ['chrome100', 'firefox100', 'safari15'],
    outdir: 'out',
    logLevel: 'warning',
    ...extra,
  });
  const byExtension = {};
  for (const file of result.outputFiles) byExtension[file.path.split('.').pop()] = file.text;
  return byExtension;
}

export async function workerSource(modulePath) {
  const [moduleText, worker] = await Promise.all([readFile(modulePath, 'utf8'), bundle('src/worker.js')]);
  return moduleText + '\n' + worker.js;
}
