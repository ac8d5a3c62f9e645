'use strict';
// The run-time writes numbers and dates through the browser's Intl, the engine's pictures through
// ICU: both must give the same text for the same value and locale.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pv } = require('./helpers.js');

const probe = path.resolve(__dirname, '../../..', process.env.PV_BUILD_DIR || 'build', 'bin/format_probe');

const LOCALES = [['en', 'US'], ['de', 'DE'], ['fr', 'CH'], ['ja', 'JP'], ['ar', 'EG'], ['de', ''], ['pt', 'BR']];
// Type, pattern, date style, raw value.
const VALUES = [
  [3, '', 0, '-1234.5678'],            // a negative number
  [3, '', 0, '1234567890.125'],        // a large one
  [4, '', 0, '-0.00000000001'],        // the default format, rounding to zero
  [2, '', 0, '0.256'],                 // a percentage
  [1, '', 0, '-1234.5'],               // the locale's currency, rounded its way
  [0, '#,##0.00', 0, '-9876543.215'],
  [0, '$ #,##0', 0, '-1234'],
  [0, '0.0%', 0, '0.0456'],
  [0, '000.###', 0, '3.14159'],
  [5, '', 3, '2024-03-05'],            // dates and times in each style
  [5, '', 2, '2024-03-05 14:07:09'],
  [5, '', 1, '1999-12-31'],
  [5, '', 4, '2024-02-29'],
  [5, '', 34, '2024-03-05 14:07:09'],
  [5, '', 51, '2024-03-05T09:30'],
  [5, '', 16, '2024-03-05 23:59:59'],
  [5, '', 0, '2024-03-05 14:07:09'],   // a date pattern
];

test('the engine and the run-time write the same values alike in every locale', () => {
  const cases = [];
  for (const [language, country] of LOCALES)
    for (const [type, pattern, dateStyle, raw] of VALUES)
      cases.push({ Type: type, Pattern: type === 5 ? "EEEE, d MMM yyyy 'at' hh:mm a" : pattern, UseDefaultLocale: false,
        Language: language, Country: country, Variant: '', DateStyle: dateStyle, raw });
  const input = cases.map((c) => [c.Type, c.Pattern, c.Language, c.Country, c.DateStyle, c.raw].join('\t')).join('\n') + '\n';
  const engine = execFileSync(probe, { input, encoding: 'utf8' }).split('\n');
  cases.forEach((c, i) => {
    const runtime = pv.formatValue(c, c.raw);
    assert.notEqual(runtime, c.raw, `${c.Language}-${c.Country} ${c.raw} is formatted`);
    assert.equal(runtime, engine[i], `${c.Language}-${c.Country} type ${c.Type} style ${c.DateStyle}: ${c.raw}`);
  });
});
