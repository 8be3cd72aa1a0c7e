// Bundles the page into one HTML file: the emscripten module (wasm inside)
// and the worker code become one script the page starts as a Worker from a
// Blob URL; the page's script and styles are inlined. Nothing is fetched.
//
//   node build.mjs --module thornbrake-preview-module.js --out Thornbrake-preview.html --version 0.1.0
import { readFile, writeFile, rename } from 'node:fs/promises';
import { parseArgs } from 'node:util';
import { bundle, here, workerSource as sourceOfWorker } from './worker_source.mjs';

const { values: args } = parseArgs({
  options: { module: { type: 'string' }, out: { type: 'string' }, version: { type: 'string', default: '' } },
});
if (!args.module || !args.out) {
  console.error('usage: node build.mjs --module MODULE.js --out PAGE.html [--version V]');
  process.exit(2);
}

const workerSource = await sourceOfWorker(args.module);

// The page imports the worker's source as the default export of 'worker-source'.
const workerSourcePlugin = {
  name: 'worker-source',
  setup(build) {
    build.onResolve({ filter: /^worker-source$/ }, () => ({ path: 'worker-source', namespace: 'inline' }));
    build.onLoad({ filter: /.*/, namespace: 'inline' }, () => ({
      contents: 'export default ' + JSON.stringify(workerSource) + ';',
      loader: 'js',
    }));
  },
};
const page = await bundle('src/main.js', {
  plugins: [workerSourcePlugin],
  define: { THORNBRAKE_VERSION: JSON.stringify(args.version) },
});

// "</script" inside the inlined code would end the element early.
const safe = (text) => text.replace(/<\/(script)/gi, '<\\/$1');
const template = await readFile(here + 'src/page.html', 'utf8');
const html = template
  .replace('/*STYLES*/', () => page.css.replace(/<\/(style)/gi, '<\\/$1'))
  .replace('/*SCRIPT*/', () => safe(page.js))
  .replaceAll('@VERSION@', args.version);
await writeFile(args.out + '.partial', html);
await rename(args.out + '.partial', args.out);
console.log(`${args.out}: ${(html.length / 1048576).toFixed(2)} MiB`);
