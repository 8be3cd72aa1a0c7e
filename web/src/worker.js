// A worker of the page: owns a wasm module and answers the page's requests
// one at a time, so the page never waits on the module. The page keeps two:
// one for runs, one for everything quick. Inputs are written into the
// module's in-memory file system under the names the page shows, so that the
// module reads them exactly as the command line reads files: a scenario or
// settings file goes in as the bytes the user's file holds.
//
// Runs over many seeds pause every tenth of a second to report the figures
// of the runs done since; a run asked for meanwhile is answered in the
// pause, and the seeds then carry on. The page's cancel ends them at a pause;
// its Stop ends the whole worker.
/* global createThornbrakeModule */
import { lastSeedOf, readSeed } from './ranges.js';

const SETTINGS_FILE = 'Thornbrake.ini';
let module = null;
let bundled = null;

// The bundled scenarios name the shipped settings file beside them, and the
// scenario reader checks that it is there: tb_bundled writes it.
const ready = createThornbrakeModule().then((m) => {
  module = m;
  m.FS.mkdir('/work');
  m.FS.chdir('/work');
  bundled = unwrap(call('tb_bundled'));
});

// Each function leaves its answer for tb_answer: what a function returns is
// lost when a run switches fibers (see preview_api.cpp).
function call(name, ...args) {
  const types = args.map((a) => (typeof a === 'number' ? 'number' : 'string'));
  module.ccall(name, null, types, args);
  return JSON.parse(module.ccall('tb_answer', 'string', [], []));
}

function unwrap({ ok, ...answer }) {
  if (!ok) throw Object.assign(new Error(answer.error.text), { detail: answer.error });
  return answer;
}

// A file name the module can be given: the last path part, never the settings file's.
function scenarioName(name) {
  const base = String(name || 'scenario.toml').split(/[\\/]/).pop().replace(/[^\w.\- ]/g, '_') || 'scenario.toml';
  return base.toLowerCase() === SETTINGS_FILE.toLowerCase() ? 'scenario-' + base : base;
}

function writeScenario(scenario) {
  const file = scenarioName(scenario.file);
  module.FS.writeFile(file, scenario.bytes ?? scenario.text);
  return file;
}

// Runs `body`, wording its errors with the name the user knows the
// scenario file by rather than the name it was given here.
function inUserTerms(scenario, file, body) {
  try {
    return body();
  } catch (error) {
    const shown = String(scenario.file);
    if (file !== shown && error.detail) {
      const rename = (text) => (typeof text === 'string' ? text.split(file).join(shown) : text);
      error.message = rename(error.message);
      error.detail = { ...error.detail, text: rename(error.detail.text), message: rename(error.detail.message) };
    }
    throw error;
  }
}

function withScenario(scenario, body) {
  const file = writeScenario(scenario);
  return inUserTerms(scenario, file, () => body(file));
}

function writeSettings(values, file = SETTINGS_FILE) {
  const text = unwrap(call('tb_settings_file', JSON.stringify(values), 1)).text;
  module.FS.writeFile(file, text);
  return file;
}

// The seed as the module takes it: '' for the scenario's own.
function seedText(seed) {
  const read = readSeed(seed);
  if (read.error) throw Object.assign(new Error(`seed: ${read.error}`), { detail: { kind: 'input' } });
  return read.value;
}

// Memory running out, in the player's words; `restarted` when the module
// had to be replaced.
function memoryFailure(restarted) {
  const mib = Math.round((module?.HEAPU8?.length ?? 0) / 1048576);
  return {
    message: `This needs more memory than the page can have (it had reached ${mib} MiB). ` +
      'Try fewer plants or a shorter scenario, or run it with thornbrake-sim, which can use all of the computer\'s memory.' +
      (restarted ? ' The page has started afresh and keeps your settings.' : ''),
    detail: { kind: 'memory' },
  };
}

// What a module that failed (an abort, memory exhausted) leaves to say: the
// module cannot be trusted after it, and the page starts a fresh worker.
function moduleFailure(error) {
  // An abort with most of the memory a page may have in use, or an answer
  // too large for the worker itself, is memory running out.
  if (error instanceof RangeError || (module?.HEAPU8?.length ?? 0) >= 2 ** 30 || /memory|OOM/i.test(String(error?.message))) {
    return memoryFailure(true);
  }
  return {
    message: 'The preview failed on this input and has started afresh; your settings are kept. ' +
      `(For modders: ${String(error?.message ?? error).replace(/\s*Build with.*$/, '')})`,
    detail: { kind: 'failure' },
  };
}

// Requests not yet started, and the ids the page has cancelled.
const waiting = [];
const cancelled = new Set();

const handlers = {
  init() {
    return { bundled, table: unwrap(call('tb_settings_table')) };
  },
  check({ bytes, name }) {
    module.FS.writeFile('check.ini', bytes);
    try {
      return unwrap(call('tb_check_settings', 'check.ini', name));
    } finally {
      module.FS.unlink('check.ini');
    }
  },
  effects: ({ values }) => unwrap(call('tb_effects', JSON.stringify(values))),
  settingsFile({ values }) {
    return unwrap(call('tb_settings_file', JSON.stringify(values), 0));
  },
  scenario({ scenario }) {
    return withScenario(scenario, (file) => unwrap(call('tb_scenario', file, String(scenario.file))));
  },
  run({ scenario, values, seed }) {
    return withScenario(scenario, (file) => {
      const started = performance.now();
      const answer = unwrap(call('tb_run', file, writeSettings(values), seedText(seed), 1));
      answer.millis = performance.now() - started;
      return answer;
    });
  },
  compare({ scenario, a, b, seed }) {
    return withScenario(scenario, (file) => {
      writeSettings(a, 'A.ini');
      writeSettings(b, 'B.ini');
      const started = performance.now();
      const answer = unwrap(call('tb_compare', file, 'A.ini', 'B.ini', seedText(seed)));
      answer.millis = performance.now() - started;
      return answer;
    });
  },
  // The figures of the runs from seed number `from` up to `runs`, reported
  // as they come ({ first, done, rows }); the answer names the first seed.
  async stats({ scenario, values, seed, runs, from }, id, progress) {
    const file = scenarioName(scenario.file);
    const prepare = () => {
      writeScenario(scenario);
      writeSettings(values);
    };
    const ask = (name, ...args) => inUserTerms(scenario, file, () => unwrap(call(name, ...args)));
    const chosen = seedText(seed);
    prepare();
    const first = BigInt(chosen || ask('tb_scenario', file, String(scenario.file)).seed_text);
    const last = lastSeedOf(first, runs);
    if (last.error) throw Object.assign(new Error(last.error), { detail: { kind: 'input' } });
    const started = performance.now();
    let rows = [];
    let lastBreak = started;
    for (let i = from; i < runs; i++) {
      rows.push(ask('tb_run', file, SETTINGS_FILE, String(first + BigInt(i)), 0).values);
      if (performance.now() - lastBreak > 100 || i + 1 === runs) {
        progress({ first: String(first), done: i + 1, rows });
        rows = [];
        await new Promise((resolve) => setTimeout(resolve, 0));
        if (cancelled.delete(id)) return { cancelled: true };
        if (waiting.length) {
          while (waiting.length) await serve(waiting.shift());
          // What they wrote may have replaced this job's files.
          prepare();
        }
        lastBreak = performance.now();
      }
    }
    return { first: String(first), millis: performance.now() - started };
  },
  // The statistics stats prints of each figure's column of values, the
  // first value from seed `first`.
  spreads({ columns, first }) {
    const spreads = {};
    const extremeSeeds = {};
    for (const [key, column] of Object.entries(columns)) {
      const answer = unwrap(call('tb_spread', JSON.stringify(column), String(first)));
      spreads[key] = answer.spread;
      extremeSeeds[key] = { min: answer.min_seed_text, max: answer.max_seed_text };
    }
    return { spreads, extremeSeeds };
  },
};

async function serve({ id, type, payload }) {
  if (cancelled.delete(id)) {
    self.postMessage({ id, result: { cancelled: true } });
    return;
  }
  try {
    await ready;
    const progress = (p) => self.postMessage({ id, progress: p });
    const result = await handlers[type](payload, id, progress);
    self.postMessage({ id, result });
  } catch (error) {
    // An error without detail is the module's own failure (a trap, memory
    // exhausted).
    // The module's own memory answer keeps the module usable; it is worded as the page words memory.
    const failure = !error.detail ? moduleFailure(error)
      : error.detail.kind === 'memory' ? memoryFailure(false) : { message: String(error.message), detail: error.detail };
    self.postMessage({ id, error: { ...failure, fatal: !error.detail } });
  }
}

let serving = false;
async function serveWaiting() {
  if (serving) return;
  serving = true;
  while (waiting.length) await serve(waiting.shift());
  serving = false;
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'cancel') {
    cancelled.add(message.payload.id);
    return;
  }
  waiting.push(message);
  serveWaiting();
};
