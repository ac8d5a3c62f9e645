'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { pv } = require('./helpers.js');

const format = (members) => Object.assign({ Type: 4, Pattern: '#,##0.##', UseDefaultLocale: true, Language: 'en', DateStyle: 3 }, members);

test('number formats show values by type, pattern, locale and date style', () => {
  const cases = [
    [{}, '1234.5', '1234.5'],
    [{}, '0.1234567890123', '0.123456789'],
    [{ Type: 0, Pattern: '#,##0.00' }, '1234567.891', '1,234,567.89'],
    [{ Type: 0, Pattern: '0.0%' }, '0.256', '25.6%'],
    [{ Type: 0, Pattern: '$ #,##0' }, '-1234', '-$ 1,234'],
    [{ Type: 0, Pattern: '#.##' }, '0.5', '0.5'],
    [{ Type: 0, Pattern: '0.' + '#'.repeat(300) }, '1.25', '1.25'],
    [{ Type: 0, Pattern: 'n/a' }, '3', 'n/a'],
    [{ Type: 1 }, '1234.5', '$1,234.50'],
    [{ Type: 1, UseDefaultLocale: false, Language: 'de' }, '1234.5', '1.234,50\u00a0\u20ac'],
    [{ Type: 2 }, '0.5', '50%'],
    [{ Type: 3, UseDefaultLocale: false, Language: 'fr' }, '-1234.5678', '-1\u202f234,568'],
    [{ Type: 3 }, '-0.0001', '0'],
    [{ Type: 0, Pattern: '#,##0' }, 'n/a', 'n/a'],
    [{ Type: 5, DateStyle: 1 }, '2024-03-05', 'March 5, 2024'],
    [{ Type: 5, DateStyle: 2 + (3 << 4) }, '2024-03-05 14:07:09', 'Mar 5, 2024, 2:07 PM'],
    [{ Type: 5, DateStyle: 3 }, '2024-13-05', '2024-13-05'],
    [{ Type: 5, DateStyle: 0 }, '24-3-5', '0024-03-05'],
    [{ Type: 5, DateStyle: 0, Pattern: "d.M.yy 'um' H:mm" }, '2024-03-05 14:07', '5.3.24 um 14:07'],
    [{ Type: 5, DateStyle: 0, Pattern: 'yyyy QQ' }, '2024-03-05', '2024-03-05'],
    [{ Type: 5, DateStyle: 2 }, '2023-02-29', '2023-02-29'],
  ];
  for (const [members, raw, expected] of cases) assert.equal(pv.formatValue(format(members), raw), expected, JSON.stringify([members, raw]));
});

test('value axes get round steps that cover the data', () => {
  const cases = [
    [0, 20, 5, { low: 0, high: 20, step: 5 }],
    [-3, 15, 5, { low: -5, high: 15, step: 5 }],
    [0.001, 0.0042, 5, { low: 0.001, high: 0.0045, step: 0.0005 }],
    [7, 7, 5, { low: 6, high: 8, step: 0.5 }],
    [Infinity, -Infinity, 5, { low: 0, high: 1, step: 0.2 }],
    [0, 1000, 3, { low: 0, high: 1000, step: 200 }],
  ];
  for (const [low, high, count, expected] of cases) {
    const t = pv.niceTicks(low, high, count);
    for (const key of ['low', 'high', 'step']) assert.ok(Math.abs(t[key] - expected[key]) < 1e-9, `${low}..${high} ${key}: ${t[key]}`);
  }
});

test('axis numbers are written with ten significant digits at most', () => {
  const cases = [[0, '0'], [1e-13, '0'], [2.5, '2.5'], [0.1 + 0.2, '0.3'], [-1500, '-1500'], [1e12, '1e+12'], [123456789012, '1.23456789e+11']];
  for (const [v, expected] of cases) assert.equal(pv.numberText(v), expected);
});
