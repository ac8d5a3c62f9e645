// A chart whose page chose none of its colours follows the reader's dark preference (`dark` in the model, which
// the browser part sets from prefers-color-scheme); one with any colour of the page's stays as the page made it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { SALES, PRICES, draw, findAll, marks } = require('./helpers.js');

// WCAG 2's contrast ratio of two "#RRGGBB" colours.
function contrast(a, b) {
  const luminance = (c) => [0, 2, 4].map((i) => parseInt(c.slice(1 + i, 3 + i), 16) / 255)
    .map((v) => v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
    .reduce((t, v, i) => t + v * [0.2126, 0.7152, 0.0722][i], 0.05);
  const [x, y] = [luminance(a), luminance(b)];
  return Math.max(x, y) / Math.min(x, y);
}
const rgb = (c) => [0, 2, 4].map((i) => parseInt(c.slice(1 + i, 3 + i), 16));
const fillOf = (tree, cls) => findAll(tree, (n) => n.attrs.class === cls)[0].attrs.fill;

// Twenty-four series (or slices): the palette and its repeats, whatever it holds.
const names = Array.from({ length: 24 }, (x, i) => `S${i + 1}`);
const WIDE = '<xml><rows><row>A</></><cols>' + names.map((n) => `<col>${n}</>`).join('') + '</><data>' +
  names.map((n, i) => `<value>${i + 1}</>`).join('') + '</></>';
const TALL = '<xml><rows>' + names.map((n) => `<row>${n}</>`).join('') + '</><cols><col>Share</></><data>' +
  names.map(() => '<value>1</>').join('') + '</></>';

test('in the dark the ground is dark, the text and grid light, the plot alike', () => {
  const light = draw(SALES, 'BAR CHART'), dark = draw(SALES, 'BAR CHART', { dark: true });
  const ground = fillOf(dark, 'pv-background');
  assert.equal(fillOf(light, 'pv-background'), '#FFFFFF');
  assert.ok(contrast(ground, '#000000') < 1.5, `the ground ${ground} is dark`);
  assert.equal(fillOf(dark, 'pv-plot'), ground);
  for (const t of findAll(dark, (n) => n.tag === 'text')) assert.ok(contrast(t.attrs.fill, ground) >= 4.5, `"${t.text}" reads`);
  const fore = findAll(dark, (n) => n.tag === 'text')[0].attrs.fill;
  const grid = findAll(dark, (n) => n.tag === 'line' && n.attrs.stroke !== fore);
  assert.ok(grid.length > 0 && grid.every((l) => contrast(l.attrs.stroke, ground) > 1.3), 'the grid shows');
  // Pictures have no reader: without `dark` the chart is drawn light.
  assert.deepEqual(draw(SALES, 'BAR CHART', { dark: false }), light);
});

test('each default series colour stands out 3:1 or more on the dark ground, lifted towards white from its own', () => {
  const ground = fillOf(draw(SALES, 'BAR CHART', { dark: true }), 'pv-background');
  const pairs = [];
  const bars = (options) => marks(draw(WIDE, 'BAR CHART', Object.assign({ width: 1600 }, options)), 'pv-bar').map((b) => b.attrs.fill);
  const slices = (options) => marks(draw(TALL, 'PIE CHART', Object.assign({ width: 800, height: 800 }, options)), 'pv-slice')
    .map((s) => s.attrs.fill);
  for (const colours of [bars, slices]) {
    const light = colours({}), dark = colours({ dark: true });
    assert.equal(dark.length, names.length);
    dark.forEach((c, i) => pairs.push([light[i], c]));
  }
  for (const [light, dark] of pairs) {
    assert.ok(contrast(dark, ground) >= 3, `${light} becomes ${dark}: ${contrast(dark, ground).toFixed(2)}:1`);
    // Its own hue, only lighter: each channel the same share of the way to white (to rounding).
    const [from, to] = [rgb(light), rgb(dark)], far = from.indexOf(Math.min(...from)), share = (to[far] - from[far]) / (255 - from[far]);
    assert.ok(share >= 0 && from.every((v, i) => Math.abs(v + (255 - v) * share - to[i]) <= 1), `${dark} is ${light} lifted`);
  }
  // Colours that stood out enough already are kept.
  assert.ok(pairs.some(([light, dark]) => light === dark));
  // Black, which no dark ground shows, becomes a light grey.
  assert.ok(pairs.filter(([light]) => light === '#000000').every(([, dark]) => contrast(dark, ground) >= 4.5));
});

test('a drawing in the dark leaves the light palette as it was', () => {
  const before = draw(WIDE, 'BAR CHART', { width: 1600 });
  draw(WIDE, 'BAR CHART', { width: 1600, dark: true });
  assert.deepEqual(draw(WIDE, 'BAR CHART', { width: 1600 }), before);
});

test('a chart with any colour the page chose, a series colour or a background image stays as it is', () => {
  const cases = [
    { styles: 'BackgroundColor="#FFF4D6"' }, { styles: 'ForegroundColor="#202020"' }, { styles: 'BackColor="#F0F0FF"' },
    { styles: 'ForeColor="#333333"' }, { styles: 'GridColor="#C0C0C0"' }, { styles: 'TagColor="#FFFFCC"' },
    { styles: 'hmMaxColor="#008000"' }, { styles: 'BackgroundImage="paper.png"' }, { more: '<SERIES INDEX="1" ForeColor="255"/>' },
  ];
  for (const options of cases) {
    assert.deepEqual(draw(SALES, 'LINE CHART', Object.assign({ dark: true }, options)), draw(SALES, 'LINE CHART', options),
      JSON.stringify(options));
  }
  // The initial colours written out are no choice.
  const initial = { styles: 'BackgroundColor="#FFFFFF" ForeColor="#000000"' };
  assert.notDeepEqual(draw(SALES, 'LINE CHART', Object.assign({ dark: true }, initial)), draw(SALES, 'LINE CHART', initial));
});

test('the table view in the dark: dark labels and fixed cells, light text, a readable selection', () => {
  const tree = draw(SALES, 'TABLE', { dark: true, styles: 'FixedCols="1"', row: 0, col: 1 });
  const ground = fillOf(tree, 'pv-background');
  const label = findAll(tree, (n) => n.attrs.class === 'pv-collabel')[0].attrs.fill;
  assert.ok(contrast(label, '#000000') < 2, `the labels' ${label} is dark`);
  const rects = findAll(tree, (n) => n.tag === 'rect').map((n) => n.attrs.fill);
  assert.ok(!rects.includes('#EDEDED') && !rects.includes('#F7F7F7'), 'no light grey is left');
  const selected = findAll(tree, (n) => n.attrs.class === 'pv-cell' && n.attrs['data-row'] === 0 && n.attrs['data-col'] === 1)[0];
  for (const t of findAll(tree, (n) => n.tag === 'text')) {
    const back = t.text === '20' ? selected.attrs.fill : ground;
    assert.ok(contrast(t.attrs.fill, back) >= 4.5, `"${t.text}" reads on ${back}`);
  }
});

test('stock days stand out on the dark ground, rising or falling', () => {
  const tree = draw(PRICES, 'STOCK CHART', { dark: true }), ground = fillOf(tree, 'pv-background');
  const days = marks(tree, 'pv-bar');
  assert.equal(days.length, 5);
  for (const day of days) assert.ok(contrast(day.attrs.fill, ground) >= 3, `${day.attrs.fill} on ${ground}`);
});
