// The default series colours must stay apart for readers with a colour vision deficiency: each pair is
// compared, as it looks with normal vision and under simulated protanopia, deuteranopia and tritanopia.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pv } = require('./helpers.js');

const probe = path.resolve(__dirname, '../../..', process.env.PV_BUILD_DIR || 'build', 'bin/palette_probe');
const SERIES = 1024;

// Machado, Oliveira and Fernandes (2009), severity 1.0, applied to linear RGB.
const SIMULATIONS = {
  normal: null,
  protanopia: [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
  deuteranopia: [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
  tritanopia: [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
};
// CIEDE2000 below about 10 reads as "the same hue, a bit lighter" next to each other in a legend.
const MIN_DIFFERENCE = 10;

const linear = (c) => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;

// sRGB (D65) linear components to CIELAB.
function lab(rgb) {
  const [r, g, b] = rgb.map((v) => Math.min(1, Math.max(0, v)));
  const xyz = [0.4124564 * r + 0.3575761 * g + 0.1804375 * b, 0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
    0.0193339 * r + 0.1191920 * g + 0.9503041 * b];
  const [fx, fy, fz] = [xyz[0] / 0.95047, xyz[1], xyz[2] / 1.08883].map((t) => t > 216 / 24389 ? Math.cbrt(t) : (24389 / 27 * t + 16) / 116);
  return [116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)];
}

// CIEDE2000 as Sharma, Wu and Dalal (2005) spell it out.
function deltaE2000([L1, a1, b1], [L2, a2, b2]) {
  const rad = Math.PI / 180, C7 = (C) => C ** 7 / (C ** 7 + 25 ** 7);
  const G = 0.5 * (1 - Math.sqrt(C7((Math.hypot(a1, b1) + Math.hypot(a2, b2)) / 2)));
  const [A1, A2] = [a1 * (1 + G), a2 * (1 + G)], [C1, C2] = [Math.hypot(A1, b1), Math.hypot(A2, b2)];
  const hue = (b, a) => (Math.atan2(b, a) / rad + 360) % 360;
  const [h1, h2] = [C1 ? hue(b1, A1) : 0, C2 ? hue(b2, A2) : 0];
  let dh = C1 * C2 ? h2 - h1 : 0;
  dh -= dh > 180 ? 360 : dh < -180 ? -360 : 0;
  const dH = 2 * Math.sqrt(C1 * C2) * Math.sin(dh * rad / 2);
  let H = h1 + h2;
  if (C1 * C2) H = Math.abs(h1 - h2) <= 180 ? H / 2 : H < 360 ? (H + 360) / 2 : (H - 360) / 2;
  const L = (L1 + L2) / 2 - 50, C = (C1 + C2) / 2;
  const T = 1 - 0.17 * Math.cos((H - 30) * rad) + 0.24 * Math.cos(2 * H * rad) + 0.32 * Math.cos((3 * H + 6) * rad) -
    0.2 * Math.cos((4 * H - 63) * rad);
  const SL = 1 + 0.015 * L * L / Math.sqrt(20 + L * L), SC = 1 + 0.045 * C, SH = 1 + 0.015 * C * T;
  const RT = -2 * Math.sqrt(C7(C)) * Math.sin(60 * Math.exp(-(((H - 275) / 25) ** 2)) * rad);
  const [l, c, h] = [(L2 - L1) / SL, (C2 - C1) / SC, dH / SH];
  return Math.sqrt(l * l + c * c + h * h + RT * c * h);
}

// A colour number (red in the lowest byte) as a reader with the given vision sees it.
function seen(color, matrix) {
  const rgb = [color & 255, (color >> 8) & 255, (color >> 16) & 255].map(linear);
  return lab(matrix ? matrix.map((row) => row[0] * rgb[0] + row[1] * rgb[1] + row[2] * rgb[2]) : rgb);
}

test('the colour difference is CIEDE2000 as published', () => {
  // Pairs from Sharma, Wu and Dalal's test data, chosen for the hue averaging and rotation terms.
  const pairs = [[[50, 2.6772, -79.7751], [50, 0, -82.7485], 2.0425], [[50, 0, 0], [50, -1, 2], 2.3669],
    [[50, 2.5, 0], [50, 0, -2.5], 4.3065], [[50, 2.5, 0], [73, 25, -18], 27.1492],
    [[60.2574, -34.0099, 36.2677], [60.4626, -34.1751, 39.4387], 1.2644], [[2.0776, 0.0795, -1.135], [0.9033, -0.0636, -0.5514], 0.9082]];
  for (const [x, y, expected] of pairs) assert.equal(deltaE2000(x, y).toFixed(4), expected.toFixed(4), `${x} / ${y}`);
  // Pure red (the number 255) in CIELAB.
  assert.deepEqual(seen(0x0000FF, null).map((v) => v.toFixed(1)), ['53.2', '80.1', '67.2']);
});

test('the engine and the run-time colour series alike', () => {
  const source = fs.readFileSync(path.join(__dirname, '../../../chart/SeriesPalette.cpp'), 'latin1');
  const list = /palette\[\]\s*=\s*\{([^}]*)\}/.exec(source);
  assert.ok(list, 'SeriesPalette.cpp holds a palette[] list');
  assert.deepEqual(list[1].split(',').map((n) => Number(n.trim())), pv.palette);
  const engine = execFileSync(probe, { encoding: 'utf8' }).trim().split('\n').map(Number);
  const runtime = Array.from({ length: SERIES }, (x, i) => pv.paletteNumber(i));
  assert.deepEqual(runtime, engine);
});

test('no two of the series a chart can hold share a colour, and the first twenty stay clearly apart', () => {
  const colors = Array.from({ length: SERIES }, (x, i) => pv.paletteNumber(i));
  assert.deepEqual(colors.slice(0, 10), pv.palette, 'the ten come first');
  assert.equal(new Set(colors).size, SERIES);
  assert.equal(pv.paletteNumber(SERIES + 3), colors[3], 'a pie\'s later slices start over');
  const close = [];
  const seenNormally = colors.slice(0, 20).map((color) => seen(color, null));
  for (let i = 0; i < 20; i++)
    for (let j = i + 1; j < 20; j++)
      if (deltaE2000(seenNormally[i], seenNormally[j]) < MIN_DIFFERENCE) close.push(`colours ${i} and ${j}`);
  assert.deepEqual(close, []);
});

test('every two palette colours stay apart with normal vision and each colour blindness', () => {
  const close = [];
  for (const [vision, matrix] of Object.entries(SIMULATIONS)) {
    const colors = pv.palette.map((color) => seen(color, matrix));
    for (let i = 0; i < colors.length; i++) {
      for (let j = i + 1; j < colors.length; j++) {
        const difference = deltaE2000(colors[i], colors[j]);
        if (difference < MIN_DIFFERENCE) close.push(`${vision}: colours ${i} and ${j} differ by ${difference.toFixed(1)}`);
      }
    }
  }
  assert.deepEqual(close, []);
});
