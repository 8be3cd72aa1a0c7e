// The page's one number formatter against what fmt's "{:.Nf}" and "{:+.Nf}"
// print, the way thornbrake-sim prints every figure. The browser tests hold
// whole views to the command line's output; these are the corners a run
// rarely reaches.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { formatFixed, formatSigned, shownValue } from '../src/format.js';

// [value, decimals, fmt's "{:.Nf}"]
const CASES = [
  // Decimal fractions held just below: the exact binary value decides.
  [34.15, 1, '34.1'], [0.35, 1, '0.3'], [1.005, 2, '1.00'], [2.675, 2, '2.67'], [1133.995, 2, '1133.99'],
  [0.045, 2, '0.04'], [0.05, 1, '0.1'],
  // Exactly halfway: to the even digit.
  [0.25, 1, '0.2'], [-0.25, 1, '-0.2'], [1.25, 1, '1.2'], [185.25, 1, '185.2'], [293.25, 1, '293.2'],
  [0.125, 2, '0.12'], [0.375, 2, '0.38'], [0.0625, 3, '0.062'],
  [0.5, 0, '0'], [1.5, 0, '2'], [2.5, 0, '2'], [3.5, 0, '4'], [-2.5, 0, '-2'], [8.5, 0, '8'], [9.5, 0, '10'],
  [4503599627370495.5, 0, '4503599627370496'],
  // Zero, its sign, and what rounds to it.
  [0, 0, '0'], [-0, 1, '-0.0'], [-0.04, 1, '-0.0'], [1e-7, 3, '0.000'], [5e-324, 2, '0.00'],
  // Large values, written out in full.
  [9007199254740993, 0, '9007199254740992'], [1e21, 0, '1000000000000000000000'],
  [1e22, 1, '10000000000000000000000.0'], [123456789012345678901234, 0, '123456789012345685803008'],
];

test('fixed decimals as fmt prints them: the exact binary value, halves to even', () => {
  for (const [value, decimals, printed] of CASES) {
    assert.equal(formatFixed(value, decimals), printed, `${value} to ${decimals}`);
    assert.equal(formatSigned(value, decimals), /^-/.test(printed) ? printed : `+${printed}`, `${value} to ${decimals}, signed`);
    assert.equal(shownValue(value, decimals), Number(printed), `${value} as shown`);
  }
});
