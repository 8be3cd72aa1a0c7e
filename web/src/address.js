// The page's state in the address fragment, so a link reopens the same view:
//   #view=run&scenario=default.toml&seed=1&a=TripChance:40,CactusLethal:1&b=...&runs=200
//   &one.setting=TripChance&one.target=0.5 (the One setting view's question)
// Settings list only the values that differ from the defaults. A scenario
// opened from a file travels as base64url of its bytes while it is small
// enough for a link (MOST_LINK_SCENARIO_BYTES); a larger one is named only.
// What a fragment gets wrong takes the default: the ranges are the boxes'.
import { readRuns, readSeed, readSettingValue } from './ranges.js';
import { QUESTION_DEFAULTS } from './setting_question.js';

export const VIEWS = ['run', 'compare', 'stats', 'one'];
export const DEFAULT_RUNS = 200;
// Links of a few tens of KB still paste, open and bookmark everywhere; a
// hand-written scenario is a few KB.
export const MOST_LINK_SCENARIO_BYTES = 32 * 1024;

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
    const read = readSettingValue(raw);
    if (key in defaults && raw !== undefined && !read.error) values[key] = read.value;
  }
  return values;
}

// The link form of a scenario file's bytes, or null when it is too large
// for a link.
export function scenarioLinkText(bytes) {
  if (bytes.length > MOST_LINK_SCENARIO_BYTES) return null;
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function bytesOfLinkText(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export function writeFragment(state, defaults) {
  const params = new URLSearchParams();
  params.set('view', state.view);
  params.set('scenario', state.scenario.file);
  if (state.scenario.custom && state.scenario.linkText !== null) params.set('toml', state.scenario.linkText);
  if (state.seed !== '') params.set('seed', state.seed);
  const a = encodeValues(state.a, defaults);
  const b = encodeValues(state.b, defaults);
  if (a) params.set('a', a);
  if (b) params.set('b', b);
  if (state.runs !== DEFAULT_RUNS) params.set('runs', String(state.runs));
  // The One setting view's question, as `one.FIELD=...` where it differs.
  for (const [field, value] of Object.entries(state.one ?? {})) {
    if (value !== QUESTION_DEFAULTS[field]) params.set(`one.${field}`, value);
  }
  return '#' + params.toString();
}

// The state a fragment describes; what it leaves out or gets wrong takes the
// default. `bundled` is the list of bundled scenarios. A scenario the link
// names but neither bundles nor carries comes back as `missingScenario`.
export function readFragment(hash, defaults, bundled) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const view = VIEWS.includes(params.get('view')) ? params.get('view') : 'run';
  const fallback = bundled.find((s) => s.file === 'default.toml') ?? bundled[0];
  const named = params.get('scenario');
  let scenario = bundled.find((s) => s.file === named);
  let missingScenario = null;
  if (params.has('toml')) {
    try {
      const linkText = params.get('toml');
      scenario = { file: named || 'scenario.toml', bytes: bytesOfLinkText(linkText), custom: true, linkText };
    } catch {
      // A damaged link keeps the bundled scenario.
    }
  } else if (!scenario && named) {
    missingScenario = named;
  }
  const seed = readSeed(params.get('seed'));
  const runs = readRuns(params.get('runs'));
  return {
    view,
    scenario: scenario ?? fallback,
    missingScenario,
    seed: seed.error ? '' : seed.value,
    a: decodeValues(params.get('a'), defaults),
    b: decodeValues(params.get('b'), defaults),
    runs: runs.error ? DEFAULT_RUNS : runs.value,
    one: Object.fromEntries(Object.entries(QUESTION_DEFAULTS).map(([field, value]) => [field, params.get(`one.${field}`) ?? value])),
  };
}
