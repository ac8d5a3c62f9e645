'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { pv, SALES, PRICES, draw, findAll, marks, cells, texts } = require('./helpers.js');

const CLASSES = ['BAR CHART', 'LINE CHART', 'AREA CHART', 'PIE CHART', 'SCATTER CHART', 'STOCK CHART', 'TABLE'];
const table = (rows, cols) => '<xml><rows>' + rows.map((r) => '<row>' + r + '</>').join('') + '</><cols>' +
  Object.keys(cols).map((c) => '<col>' + c + '</>').join('') + '</><data>' +
  rows.map((r, i) => Object.values(cols).map((vs) => '<value>' + vs[i] + '</>').join('')).join('') + '</></>';
const box = (n) => ({ x: n.attrs.x, y: n.attrs.y, w: n.attrs.width, h: n.attrs.height });

test('every class draws as many data marks as the engine\'s image map has areas', () => {
  // Counted from the engine's image map for the same documents at 400 x 300.
  const expected = {
    'BAR CHART': [4, 19], 'LINE CHART': [4, 19], 'AREA CHART': [4, 19], 'PIE CHART': [2, 4],
    'SCATTER CHART': [2, 14], 'STOCK CHART': [2, 5], 'TABLE': [4, 20],
  };
  for (const chartClass of CLASSES) {
    [SALES, PRICES].forEach((contents, i) => {
      const tree = draw(contents, chartClass);
      const counted = marks(tree).filter((n) => n.attrs.class !== 'pv-area').length;
      assert.equal(counted, expected[chartClass][i], chartClass + ' ' + i);
      assert.equal(tree.tag, 'svg');
      assert.equal(tree.attrs.class, 'pv-svg');
      assert.deepEqual([tree.attrs.width, tree.attrs.height], [400, 300]);
    });
  }
  assert.deepEqual(cells(marks(draw(PRICES, 'AREA CHART'), 'pv-area')).sort(), ['0,0', '0,1', '0,2', '0,3']);
});

test('bars stand on the value axis in category order, as high as their values', () => {
  const bars = marks(draw(SALES, 'BAR CHART'), 'pv-bar');
  const at = (cell) => box(bars.find((b) => b.attrs['data-row'] + ',' + b.attrs['data-col'] === cell));
  const [n1, n2, s1, s2] = ['0,0', '0,1', '1,0', '1,1'].map(at);
  assert.ok(n1.x < n2.x && n2.x < s1.x && s1.x < s2.x, 'North before South, Q1 before Q2');
  for (const b of [n1, n2, s1, s2]) assert.equal(b.y + b.h, n1.y + n1.h, 'one baseline');
  assert.ok(Math.abs(n2.h / n1.h - 2) < 0.05 && Math.abs(s2.h / s1.h - 3) < 0.1, 'heights follow the values');
  // Negative values hang below the zero line.
  const prices = marks(draw(PRICES, 'BAR CHART'), 'pv-bar');
  const sat = prices.filter((b) => b.attrs['data-row'] === 4).map(box);
  const mon = box(prices.find((b) => b.attrs['data-row'] === 0));
  assert.ok(sat[0].y >= mon.y + mon.h - 1, 'Saturday\'s open (-2) starts at the zero line');
});

test('stacked and rotated bars', () => {
  const stacked = marks(draw(SALES, 'BAR CHART', { styles: 'placeStyle="2"' }), 'pv-bar').map(box);
  assert.equal(stacked[0].x, stacked[2].x, 'one column per category');
  assert.equal(stacked[0].y, stacked[2].y + stacked[2].h, 'Q2 stands on Q1');
  const across = marks(draw(SALES, 'BAR CHART', { styles: 'bIsRotated="true"' }), 'pv-bar').map(box);
  assert.ok(across.every((b) => b.x === across[0].x) && across[0].w < across[2].w, 'bars grow to the right');
});

test('series take the palette colours unless the style gives them their own', () => {
  const fills = (tree) => marks(tree, 'pv-bar').filter((b) => b.attrs['data-row'] === 0).map((b) => b.attrs.fill);
  assert.deepEqual(fills(draw(SALES, 'BAR CHART')), ['#0072B2', '#E69F00']);
  assert.deepEqual(fills(draw(SALES, 'BAR CHART', { more: '<SERIES INDEX="1" ForeColor="255"/>' })), ['#0072B2', '#FF0000']);
  const slices = marks(draw(PRICES, 'PIE CHART'), 'pv-slice').map((s) => s.attrs.fill);
  assert.deepEqual(slices, ['#0072B2', '#E69F00', '#009E73', '#D55E00'], 'slices are coloured by category');
  const legend = findAll(draw(SALES, 'LINE CHART', { styles: 'HasLegend="false"' }), (n) => n.attrs.class === 'pv-legend');
  assert.equal(legend.length, 0);
});

test('twelve series take twelve colours, in the bars and the legend alike', () => {
  const values = {};
  for (let i = 0; i < 12; i++) values['S' + i] = [i + 1];
  const tree = draw(table(['a'], values), 'BAR CHART');
  const bars = marks(tree, 'pv-bar').map((b) => b.attrs.fill);
  assert.equal(new Set(bars).size, 12);
  const swatches = findAll(findAll(tree, (n) => n.attrs.class === 'pv-legend')[0], (n) => n.tag === 'rect').map((n) => n.attrs.fill);
  assert.deepEqual(swatches, bars);
});

test('overlapping areas are opaque, the largest at the back, each in its legend swatch\'s colour', () => {
  const data = table(['a', 'b', 'c'], { Small: [2, 3, 2], Large: [8, 9, 7], Middle: [5, 1, 6] });
  const colours = (tree) => marks(tree, 'pv-area').map((n) => n.attrs.fill);
  const swatches = (tree) => findAll(findAll(tree, (n) => n.attrs.class === 'pv-legend')[0], (n) => n.tag === 'rect').map((n) => n.attrs.fill);
  const plain = draw(data, 'AREA CHART');
  assert.deepEqual(marks(plain, 'pv-area').map((n) => n.attrs['data-col']), [1, 2, 0], 'drawn back to front');
  assert.deepEqual(colours(plain).slice().sort(), swatches(plain).slice().sort());
  assert.ok(findAll(plain, (n) => n.attrs['fill-opacity'] !== undefined && n.attrs.class !== 'pv-selection').length === 0, 'nothing see-through');
  // Stacked areas do not overlap and keep their order.
  assert.deepEqual(marks(draw(data, 'AREA CHART', { styles: 'placeStyle="2"' }), 'pv-area').map((n) => n.attrs['data-col']), [0, 1, 2]);
  // The tints under filled curves likewise: the largest at the back.
  const curves = draw(data, 'LINE CHART', { styles: 'curveStyle="2"' }), tinted = swatches(curves);
  const tints = findAll(curves, (n) => n.tag === 'path' && tinted.includes(n.attrs.fill)).map((n) => n.attrs.fill);
  assert.deepEqual(tints, [tinted[1], tinted[2], tinted[0]]);
});

test('the selection is drawn highlighted', () => {
  const tree = draw(SALES, 'BAR CHART', { row: 1, col: 1 });
  assert.equal(findAll(tree, (n) => n.attrs.class === 'pv-selection').length, 1, 'the selected row\'s band');
  const widths = marks(tree, 'pv-bar').map((b) => b.attrs['data-col'] + ':' + b.attrs['stroke-width']);
  assert.deepEqual(widths, ['0:1', '0:1', '1:2', '1:2'], 'the selected column\'s bars are outlined');
  // A pie shows the selected column and moves the selected row's slice out.
  const centre = (s) => s.attrs.d.match(/L([\d.]+) ([\d.]+)Z$/).slice(1).map(Number);
  const pie = marks(draw(PRICES, 'PIE CHART', { row: 1, col: 1 }), 'pv-slice');
  assert.deepEqual(cells(pie), ['0,1', '1,1', '3,1', '4,1'], 'Wednesday\'s gap has no slice');
  assert.notDeepEqual(centre(pie[1]), centre(pie[0]));
  assert.deepEqual(centre(pie[0]), centre(pie[2]));
});

test('only the selected row is drawn when the style asks for it', () => {
  const tree = draw(PRICES, 'BAR CHART', { row: 2, styles: 'bShowSelected="true"' });
  assert.deepEqual(cells(marks(tree)), ['2,0', '2,2', '2,3'], 'Wednesday without its gap');
  assert.ok(texts(tree).includes('Wed & Thu') && !texts(tree).includes('Mon'));
  assert.equal(marks(draw(PRICES, 'BAR CHART', { styles: 'bShowSelected="true"' })).length, 19, 'no selection, every row');
});

test('rotating swaps rows and columns but marks keep their document cells', () => {
  const plain = draw(SALES, 'LINE CHART');
  const rotated = draw(SALES, 'LINE CHART', { rotated: true });
  assert.deepEqual(cells(marks(rotated)).sort(), cells(marks(plain)).sort());
  const legend = (tree) => texts(findAll(tree, (n) => n.attrs.class === 'pv-legend')[0]);
  assert.deepEqual(legend(plain), ['Quarter', 'Q1', 'Q2']);
  assert.deepEqual(legend(rotated), ['Region', 'North', 'South']);
  assert.deepEqual(legend(draw(SALES, 'LINE CHART', { rotated: true, styles: 'IsTransposed="true"' })), legend(plain));
});

test('the 3D look adds shaded depth without adding marks', () => {
  for (const chartClass of ['BAR CHART', 'LINE CHART', 'AREA CHART', 'PIE CHART']) {
    const flat = draw(SALES, chartClass), deep = draw(SALES, chartClass, { threeD: true });
    assert.equal(marks(deep).length, marks(flat).length, chartClass);
    const shades = (t) => findAll(t, (n) => n.attrs['pointer-events'] === 'none' && n.tag !== 'text').length;
    assert.ok(shades(deep) > shades(flat), chartClass);
  }
});

test('the table view shows every cell with the selection and the table format', () => {
  const tree = draw(PRICES, 'BAR CHART', { view: 'table', row: 1, col: 2, more: '<FORMAT NAME="tableFormat" Type="0" Pattern="0.00"/>' });
  const all = marks(tree);
  assert.equal(all.length, 20);
  assert.ok(all.every((n) => n.attrs.class === 'pv-cell'));
  const selected = all.filter((n) => n.attrs.fill === '#000080');
  assert.deepEqual(cells(selected), ['1,2']);
  const shown = texts(tree);
  assert.ok(shown.includes('9.50') && shown.includes('x') && shown.includes('Wed & Thu'), shown.join('|'));
  const swapped = marks(draw(SALES, 'TABLE', { rotated: true }));
  assert.deepEqual(cells(swapped), ['0,0', '1,0', '0,1', '1,1'], 'rotated, the document\'s rows run across');
  assert.deepEqual(texts(draw(SALES, 'TABLE', { rotated: true })).slice(0, 3), ['North', 'South', 'Quarter']);
});

test('stock days are candles coloured by their direction; scatter points take x from the first column', () => {
  const days = marks(draw(PRICES, 'STOCK CHART'), 'pv-bar');
  assert.deepEqual(days.map((d) => d.attrs.fill), ['#218C21', '#BF1A1A', '#0072B2', '#218C21', '#218C21']);
  // Rising days are hollow, falling ones filled, in either direction of the categories; the wick stops at the body.
  for (const styles of ['', 'Reverse="1"']) {
    const candles = marks(draw(PRICES, 'STOCK CHART', { styles }), 'pv-bar').filter((d) => d.children[2].tag === 'rect');
    assert.deepEqual(candles.map((d) => [d.children[2].attrs.fill, d.children[2].attrs.stroke]), [['none', '#218C21'],
      ['#BF1A1A', 'none'], ['none', '#218C21'], ['none', '#218C21']], styles);
    for (const [high, low, body] of candles.map((d) => d.children.map((n) => n.attrs))) {
      assert.ok(body.width > 0, styles);
      assert.ok(Math.abs(high.y2 - body.y) < 0.02 && Math.abs(low.y1 - body.y - body.height) < 0.02, styles);
    }
  }
  const points = marks(draw(PRICES, 'SCATTER CHART'), 'pv-point').filter((p) => p.attrs['data-col'] === 1);
  const x = (p) => p.children[p.children.length - 1].attrs.cx;
  const byOpen = [4, 2, 0, 3, 1].map((row) => points.find((p) => p.attrs['data-row'] === row)).filter(Boolean);
  for (let i = 1; i < byOpen.length; i++) assert.ok(x(byOpen[i - 1]) <= x(byOpen[i]));
});

test('outside text is kept as text and odd documents still draw', () => {
  const doc = '<xml><rows><row>&lt;b&gt;&amp;</></><cols><col>"Q"</></><data><value>1</></></>';
  assert.deepEqual(texts(draw(doc, 'TABLE')).slice(0, 2), ['"Q"', '<b>&']);
  const odd = [
    ['', 'BAR CHART'], ['<xml><rows/><cols/><data/></>', 'PIE CHART'], [SALES, 'NO SUCH CHART'],
    ['<xml><rows><row>a</></><cols><col>b</></><data><value>n/a</></></>', 'LINE CHART'],
    ['<xml><rows><row>a</></><cols/><data><value>1e300</><value>-1e300</></></>', 'AREA CHART'],
  ];
  for (const [contents, chartClass] of odd) {
    for (const size of [[400, 300], [1, 1], [0, -5]]) {
      assert.doesNotThrow(() => draw(contents, chartClass, { width: size[0], height: size[1], styles: 'placeStyle="3"' }), chartClass);
    }
  }
  const many = '<xml><rows>' + '<row>r</>'.repeat(300) + '</><cols/><data>' + '<value>1</>'.repeat(300) + '</></>';
  assert.equal(marks(draw(many, 'BAR CHART')).length, 300);
});

test('the style\'s background image, border and font reach the drawing', () => {
  const tree = draw(SALES, 'BAR CHART', { styles: 'BackgroundImage="img/bg.png" HasBorder="true" ForegroundColor="#123456"',
    more: '<FONT FontName="Serif" FontSize="12" FontItalic="true"/>' });
  assert.deepEqual(findAll(tree, (n) => n.tag === 'image').map((n) => n.attrs.href), ['img/bg.png']);
  assert.equal(findAll(tree, (n) => n.attrs.stroke === '#123456').length, 1);
  assert.deepEqual([tree.attrs['font-family'], tree.attrs['font-size'], tree.attrs['font-style']], ['Serif, sans-serif', 16, 'italic']);
  assert.equal(findAll(draw(SALES, 'BAR CHART'), (n) => n.tag === 'image').length, 0);
});
