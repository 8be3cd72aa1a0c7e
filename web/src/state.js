// The page's state in the address fragment, so a link reopens the same view:
//   #view=run&scenario=default.toml&seed=1&a=TripChance:40,CactusLethal:1&b=...&runs=200
// Settings list only the values that differ from the defaults; a scenario
// opened from a file travels as base64url of its text.

export const VIEWS = ['run', 'compare', 'stats'];
export const DEFAULT_RUNS = 200;
export const MOST_RUNS = 100000;

function encodeValues(values, defaults) {
  return Object.keys(defaults)
    .filter((key) => values[key] !== defaults[key])
    .map((key) => `${key}:${values[key]}`)
    .join(',');
}

function decodeValues(text, defaults) {
  const values = { ...defaults };
  for (const part of (text || '').split(',')) {
    const [key, raw] = part.split(':');
    if (key in defaults && /^-?\d+$/.test(raw ?? '')) {
      const n = Number(raw);
      if (n >= -2147483648 && n <= 2147483647) values[key] = n;
    }
  }
  return values;
}

function toBase64Url(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return new TextDecoder().decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
}

export function writeFragment(state, defaults) {
  const params = new URLSearchParams();
  params.set('view', state.view);
  params.set('scenario', state.scenario.file);
  if (state.scenario.custom) params.set('toml', toBase64Url(state.scenario.text));
  if (state.seed !== '') params.set('seed', state.seed);
  const a = encodeValues(state.a, defaults);
  const b = encodeValues(state.b, defaults);
  if (a) params.set('a', a);
  if (b) params.set('b', b);
  if (state.runs !== DEFAULT_RUNS) params.set('runs', String(state.runs));
  return '#' + params.toString();
}

// The state a fragment describes; what it leaves out or gets wrong takes the
// default. `bundled` is the list of bundled scenarios.
export function readFragment(hash, defaults, bundled) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const view = VIEWS.includes(params.get('view')) ? params.get('view') : 'run';
  let scenario = bundled.find((s) => s.file === params.get('scenario')) ?? bundled.find((s) => s.file === 'default.toml') ?? bundled[0];
  if (params.has('toml')) {
    try {
      scenario = { file: params.get('scenario') || 'scenario.toml', text: fromBase64Url(params.get('toml')), custom: true };
    } catch {
      // A damaged link keeps the bundled scenario.
    }
  }
  const seed = /^\d{1,19}$/.test(params.get('seed') ?? '') ? params.get('seed') : '';
  const runs = Number(params.get('runs'));
  return {
    view,
    scenario,
    seed,
    a: decodeValues(params.get('a'), defaults),
    b: decodeValues(params.get('b'), defaults),
    runs: Number.isInteger(runs) && runs >= 1 && runs <= MOST_RUNS ? runs : DEFAULT_RUNS,
  };
}
