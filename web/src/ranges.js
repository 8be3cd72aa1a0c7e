// What the page's boxes and links accept: the seed, the number of runs and a
// setting's value. The page, the address fragment and the worker all check
// these ranges here, and word a refusal the same way.
//
// Each reader takes the text as typed and gives { value } or { error }.

export const MAX_SEED = 2n ** 63n - 1n;
export const MOST_RUNS = 100000;
export const INT32_MIN = -2147483648;
export const INT32_MAX = 2147483647;

export const SEED_RANGE = `a whole number from 0 to ${MAX_SEED}`;
export const RUNS_RANGE = `a whole number from 1 to ${MOST_RUNS}`;
export const SETTING_RANGE = `a whole number from ${INT32_MIN} to ${INT32_MAX}`;

// The seed as text (seeds go past what a JavaScript number holds); an empty
// box means the scenario's own seed.
export function readSeed(text) {
  const t = String(text ?? '').trim();
  if (t === '') return { value: '' };
  if (!/^\d{1,19}$/.test(t) || BigInt(t) > MAX_SEED) return { error: SEED_RANGE };
  return { value: BigInt(t).toString() };
}

export function readRuns(text) {
  const t = String(text ?? '').trim();
  const runs = /^\d{1,6}$/.test(t) ? Number(t) : NaN;
  if (!(runs >= 1 && runs <= MOST_RUNS)) return { error: RUNS_RANGE };
  return { value: runs };
}

// A setting holds what the plugin reads into a 32-bit integer.
export function readSettingValue(text) {
  const t = String(text ?? '').trim();
  const value = /^[+-]?\d{1,10}$/.test(t) ? Number(t) : NaN;
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return { error: SETTING_RANGE };
  return { value: value === 0 ? 0 : value };
}

// The last of `runs` seeds from `first` (a BigInt), or the refusal worded as
// thornbrake-sim stats words it.
export function lastSeedOf(first, runs) {
  const last = first + BigInt(runs) - 1n;
  if (last > MAX_SEED) return { error: `seeds ${first} to ${last} go past the last seed, ${MAX_SEED}` };
  return { value: last };
}
