// The page's worker: owns the wasm module and answers the page's requests one
// at a time, so the page never waits on a run. Inputs are written into the
// module's in-memory file system under the names the page shows, so that the
// module reads them exactly as the command line reads files: a scenario or
// settings file goes in as the bytes the user's file holds.
//
// A run over many seeds pauses every tenth of a second; requests that came
// in meanwhile (saving the settings, reading a file) are answered in the
// pause, and the runs then carry on. Only the page's cancel ends them.
/* global createThornbrakeModule */

const SETTINGS_FILE = 'Thornbrake.ini';
const MAX_SEED = 2n ** 63n - 1n;
let module = null;

const ready = createThornbrakeModule().then((m) => {
  module = m;
  m.FS.mkdir('/work');
  m.FS.chdir('/work');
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

const seedText = (seed) => (seed === null || seed === undefined || seed === '' ? '' : String(seed));

// Requests not yet started, and the ids the page has cancelled.
const waiting = [];
const cancelled = new Set();

const handlers = {
  init() {
    return { bundled: unwrap(call('tb_bundled')), table: unwrap(call('tb_settings_table')) };
  },
  check({ bytes, name }) {
    module.FS.writeFile('check.ini', bytes);
    try {
      return unwrap(call('tb_check_settings', 'check.ini', name));
    } finally {
      module.FS.unlink('check.ini');
    }
  },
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
  async stats({ scenario, values, seed, runs }, id, progress) {
    const file = scenarioName(scenario.file);
    const prepare = () => {
      writeScenario(scenario);
      writeSettings(values);
    };
    const ask = (name, ...args) => inUserTerms(scenario, file, () => unwrap(call(name, ...args)));
    if (seedText(seed) && !/^\d{1,19}$/.test(seedText(seed))) {
      throw Object.assign(new Error(`seed: a whole number from 0 to ${MAX_SEED}`), { detail: { kind: 'input' } });
    }
    prepare();
    const first = BigInt(seedText(seed) || ask('tb_scenario', file, String(scenario.file)).seed_text);
    const last = first + BigInt(runs) - 1n;
    if (last > MAX_SEED) {
      // Worded as thornbrake-sim stats words it.
      throw Object.assign(new Error(`seeds ${first} to ${last} go past the last seed, ${MAX_SEED}`),
        { detail: { kind: 'input' } });
    }
    const columns = {};
    const started = performance.now();
    let lastBreak = started;
    for (let i = 0; i < runs; i++) {
      const answer = ask('tb_run', file, SETTINGS_FILE, String(first + BigInt(i)), 0);
      for (const [key, value] of Object.entries(answer.values)) (columns[key] ??= []).push(value);
      if (performance.now() - lastBreak > 100 || i + 1 === runs) {
        progress({ done: i + 1, total: runs });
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
    const spreads = {};
    const extremeSeeds = {};
    for (const [key, column] of Object.entries(columns)) {
      const answer = ask('tb_spread', JSON.stringify(column), String(first));
      spreads[key] = answer.spread;
      extremeSeeds[key] = { min: answer.min_seed_text, max: answer.max_seed_text };
    }
    return { first: String(first), last: String(last), runs, columns, spreads, extremeSeeds, millis: performance.now() - started };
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
    // exhausted): the module cannot be trusted after it, so the page
    // starts a fresh worker.
    self.postMessage({ id, error: { message: String(error.message || error), detail: error.detail ?? null,
                                    fatal: !error.detail } });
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
