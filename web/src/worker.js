// The page's worker: owns the wasm module and answers the page's requests one
// at a time, so the page never waits on a run. Inputs are written into the
// module's in-memory file system under the names the page shows, so that the
// module reads them exactly as the command line reads files.
/* global createThornbrakeModule */

const SETTINGS_FILE = 'Thornbrake.ini';
let module = null;
// The stats job that may go on; a newer request of any kind stops it.
let latestRequest = 0;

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

function writeSettings(values, file = SETTINGS_FILE) {
  const text = unwrap(call('tb_settings_file', JSON.stringify(values))).text;
  module.FS.writeFile(file, text);
  return file;
}

const seedText = (seed) => (seed === null || seed === undefined || seed === '' ? '' : String(seed));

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
    return unwrap(call('tb_settings_file', JSON.stringify(values)));
  },
  run({ scenario, values, seed }) {
    const file = writeScenario(scenario);
    const started = performance.now();
    const answer = unwrap(call('tb_run', file, writeSettings(values), seedText(seed), 1));
    answer.millis = performance.now() - started;
    return answer;
  },
  compare({ scenario, a, b, seed }) {
    const file = writeScenario(scenario);
    writeSettings(a, 'A.ini');
    writeSettings(b, 'B.ini');
    const started = performance.now();
    const answer = unwrap(call('tb_compare', file, 'A.ini', 'B.ini', seedText(seed)));
    answer.millis = performance.now() - started;
    return answer;
  },
  async stats({ scenario, values, seed, runs }, id, progress) {
    const file = writeScenario(scenario);
    const settings = writeSettings(values);
    const first = BigInt(seed === '' || seed === null || seed === undefined
      ? unwrap(call('tb_run', file, settings, '', 0)).seed : seed);
    const columns = {};
    const started = performance.now();
    let lastBreak = started;
    for (let i = 0; i < runs; i++) {
      const answer = unwrap(call('tb_run', file, settings, String(first + BigInt(i)), 0));
      for (const [key, value] of Object.entries(answer.summary)) (columns[key] ??= []).push(value);
      if (performance.now() - lastBreak > 100 || i + 1 === runs) {
        progress({ done: i + 1, total: runs });
        // Let newer requests in; a newer one ends this job.
        await new Promise((resolve) => setTimeout(resolve, 0));
        if (latestRequest !== id) return { cancelled: true };
        lastBreak = performance.now();
      }
    }
    const spreads = {};
    for (const [key, column] of Object.entries(columns)) spreads[key] = unwrap(call('tb_spread', JSON.stringify(column), String(first)));
    return { first: String(first), runs, columns, spreads, millis: performance.now() - started };
  },
};

let queue = Promise.resolve();
self.onmessage = (event) => {
  const { id, type, payload } = event.data;
  latestRequest = id;
  queue = queue.then(async () => {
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
  });
};
