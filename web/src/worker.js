// A worker of the page: owns a wasm module and answers the page's requests
// one at a time, so the page never waits on the module. The page keeps one
// for single runs, one for everything quick, and a pool of them for runs
// over many seeds (pool.js), which sends chunks of a few runs each. Inputs
// are written into the module's in-memory file system under the names the
// page shows, so that the module reads them exactly as the command line
// reads files: a scenario or settings file goes in as the bytes the user's
// file holds. The page's cancel drops a request not yet started; its Stop
// ends the whole worker.
/* global createThornbrakeModule */
import { readSeed } from './ranges.js';

const SETTINGS_FILE = 'Thornbrake.ini';
let module = null;
let bundled = null;

// A worker of the pool is handed the module compiled once by the page (its
// first message), so that the pool's workers share the compiled code instead
// of each compiling its own; the others compile it themselves.
let handModule = null;
const compiled = self.name === 'pool' ? new Promise((resolve) => { handModule = resolve; }) : Promise.resolve(null);

// An instance of the module, from the compiled code when there is some.
function instantiate(code) {
  if (!code) return createThornbrakeModule();
  return new Promise((resolve, reject) => {
    createThornbrakeModule({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(code, imports).then((instance) => receive(instance, code), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

// The bundled scenarios name the shipped settings file beside them, and the
// scenario reader checks that it is there: tb_bundled writes it.
const ready = compiled.then(instantiate).then((m) => {
  module = m;
  m.FS.mkdir('/files');
  m.FS.chdir('/files');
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

// The batch whose scenario and settings files a pool worker holds.
let prepared = null;

function prepareTask({ id, scenario, settings }) {
  prepared = null;
  const file = writeScenario(scenario);
  // Every settings under the name a single run's has: the first beside the
  // scenario, the others (a sweep's) each in a folder of its own.
  const settingsFiles = settings.map((values, k) => {
    if (k === 0) return writeSettings(values);
    const folder = `/files/settings-${k}`;
    if (!module.FS.analyzePath(folder).exists) module.FS.mkdir(folder);
    return writeSettings(values, `${folder}/${SETTINGS_FILE}`);
  });
  prepared = { id, scenario, file, settingsFiles };
}

// Requests not yet started, and the ids the page has cancelled.
const waiting = [];
const cancelled = new Set();

const handlers = {
  init() {
    return { bundled, table: unwrap(call('tb_settings_table')), kit: unwrap(call('tb_tune_kit')) };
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
      const answer = unwrap(call('tb_run', file, writeSettings(values), seedText(seed)));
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
  // A chunk of a pool's batch (pool.js): the figures of each job's run, in
  // job order, and the memory the module now holds. The batch's scenario and
  // settings come with its first chunk here and are written once.
  seeds({ task, jobs }) {
    if (task.scenario) prepareTask(task);
    else if (prepared?.id !== task.id) throw new Error(`no scenario for the batch ${task.id}`);
    const { scenario, file, settingsFiles } = prepared;
    const rows = [];
    // Consecutive seeds of one settings are one call.
    for (let i = 0; i < jobs.length;) {
      let n = 1;
      while (i + n < jobs.length && jobs[i + n].settings === jobs[i].settings &&
        BigInt(jobs[i + n].seed) === BigInt(jobs[i].seed) + BigInt(n)) n++;
      const answer = inUserTerms(scenario, file,
        () => unwrap(call('tb_seed_runs', file, settingsFiles[jobs[i].settings], seedText(jobs[i].seed), n)));
      rows.push(...answer.rows);
      i += n;
    }
    return { rows, heap: module.HEAPU8.length };
  },
  // A sweep's points as `sweep` plans them over settings `values`.
  sweepPlan({ scenario, values, axes }) {
    return withScenario(scenario, (file) => unwrap(call('tb_sweep_plan', file, String(scenario.file),
      writeSettings(values), JSON.stringify(axes))));
  },
  // A sweep summarised as `sweep --json` writes it, from the runs of its
  // points (null for a point not run).
  sweep({ scenario, values, axes, runs, first, figures }) {
    return withScenario(scenario, (file) => unwrap(call('tb_sweep', file, String(scenario.file), writeSettings(values),
      JSON.stringify(axes), JSON.stringify(runs), String(first), JSON.stringify(figures))));
  },
  // A tune carried one round further over the runs measured so far.
  tune({ scenario, values, question, measured, first, runs }) {
    return withScenario(scenario, (file) => unwrap(call('tb_tune', JSON.stringify(question), file, String(scenario.file),
      writeSettings(values), JSON.stringify(measured), String(first), runs)));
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
    const result = handlers[type](payload);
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
  if (message.type === 'module') {
    handModule(message.payload.module);
    return;
  }
  if (message.type === 'cancel') {
    cancelled.add(message.payload.id);
    return;
  }
  waiting.push(message);
  serveWaiting();
};
