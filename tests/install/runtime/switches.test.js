'use strict';
// Every style member that changes the drawing, and the layout rules that keep labels readable.
const test = require('node:test');
const assert = require('node:assert/strict');
const { SALES, PRICES, draw, findAll, marks, cells, texts } = require('./helpers.js');

// A document of `rows` labelled rows and the given columns of values.
function doc(rows, cols) {
  return '<xml><rows>' + rows.map((r) => '<row>' + r + '</>').join('') + '</><cols>' + Object.keys(cols).map((c) => '<col>' + c + '</>').join('') +
    '</><data>' + rows.map((r, i) => Object.values(cols).map((vs) => '<value>' + vs[i] + '</>').join('')).join('') + '</></>';
}
const plotOf = (tree) => findAll(tree, (n) => n.attrs.class === 'pv-plot')[0].attrs;
const at = (list, cell) => list.find((n) => n.attrs['data-row'] + ',' + n.attrs['data-col'] === cell).attrs;
const numbers = (d) => (d.match(/-?[\d.]+/g) || []).map(Number);
const PX = 10 * 96 / 72, LINE = PX * 1.25;
const width = (t) => t.length * PX * 0.6;

test('every style member changes the drawing of the classes it applies to, and marks stay one per cell', () => {
  const on3D = 'bIs3D="true"';
  const cases = [
    ['BAR CHART', on3D], ['LINE CHART', on3D], ['AREA CHART', on3D], ['PIE CHART', on3D], ['SCATTER CHART', on3D], ['STOCK CHART', on3D],
    ['BAR CHART', on3D, '<ZEXTENT x="-0.4" Y="0.3"/>'], ['BAR CHART', on3D + ' bIsZGridVisible="true"'],
    ['BAR CHART', 'Reverse="1"'], ['BAR CHART', 'Reverse="2"'], ['LINE CHART', 'Reverse="3"'], ['PIE CHART', 'Reverse="1"'], ['SCATTER CHART', 'Reverse="1"'],
    ['BAR CHART', 'LabelStyle="1"'], ['BAR CHART', 'LabelStyle="2"'], ['LINE CHART', 'LabelStyle="3" bIsRotated="true"'],
    ['BAR CHART', 'paintStyle="1"'], ['BAR CHART', 'paintStyle="2"'], ['AREA CHART', 'paintStyle="3"'], ['PIE CHART', 'paintStyle="2"'], ['PIE CHART', 'paintStyle="1"'],
    ['LINE CHART', 'curveStyle="1"'], ['LINE CHART', 'curveStyle="2"'], ['AREA CHART', 'curveStyle="1"'], ['LINE CHART', 'curveStyle="3"'], ['SCATTER CHART', 'curveStyle="1"'],
    ['LINE CHART', 'bShowZLabels="true"'], ['PIE CHART', 'PieStyle="1"'], ['BAR CHART', 'BackgroundImage="bg.png"'],
    ['BAR CHART', '', '<AXIS NAME="yAxis" scaleType="2"/>'], ['LINE CHART', '', '<AXIS NAME="yAxis" scaleType="1" base="2"/>'],
    ['SCATTER CHART', '', '<AXIS NAME="xAxis" scaleType="2"/>'],
    ['BAR CHART', '', '<SERIES INDEX="1" bSecondYAxis="true"/>'], ['LINE CHART', '', '<AXIS NAME="yAxis2" Title="Right"/><SERIES INDEX="2" bSecondYAxis="true"/>'],
    ['TABLE', 'doAutoResize="false" DefaultColWidth="100"'], ['TABLE', 'EqualCols="false"'],
    ...[2, 3, 4, 5, 6, 7, 8, 9, 10, 11].map((shape) => ['BAR CHART', '', `<SERIES INDEX="1" shapeStyle="${shape}"/>`]),
    ...[1, 4, 8, 10].map((shape) => ['LINE CHART', '', `<SERIES INDEX="0" shapeStyle="${shape}"/>`]),
  ];
  for (const [chartClass, styles, more = ''] of cases) {
    const name = `${chartClass} ${styles} ${more}`;
    const off = draw(PRICES, chartClass, styles.startsWith(on3D) && styles !== on3D ? { styles: on3D } : {});
    const on = draw(PRICES, chartClass, { styles, more });
    assert.notEqual(JSON.stringify(on), JSON.stringify(off), name);
    const cellMarks = (tree) => cells(marks(tree).filter((n) => n.attrs.class !== 'pv-area'));
    const drawn = cellMarks(on);
    assert.equal(new Set(drawn).size, drawn.length, name + ': one mark per cell');
    if (!/scaleType/.test(more)) assert.deepEqual(drawn.sort(), cellMarks(off).sort(), name);
  }
});

test('reversed axes run the categories right to left and hang bars from the top', () => {
  const plain = marks(draw(SALES, 'BAR CHART'), 'pv-bar'), reversed = marks(draw(SALES, 'BAR CHART', { styles: 'Reverse="1"' }), 'pv-bar');
  assert.ok(at(plain, '0,0').x < at(plain, '1,1').x);
  assert.ok(at(reversed, '0,0').x > at(reversed, '1,1').x, 'North right of South');
  const hanging = draw(SALES, 'BAR CHART', { styles: 'Reverse="2"' });
  for (const bar of marks(hanging, 'pv-bar')) assert.ok(Math.abs(bar.attrs.y - plotOf(hanging).y) <= 1, 'a bar hangs from the top');
});

test('label styles move the axes\' labels to the other sides', () => {
  const right = draw(SALES, 'BAR CHART', { styles: 'LabelStyle="1"' }), plot = plotOf(right);
  const values = findAll(right, (n) => n.tag === 'text' && /^\d+$/.test(n.text));
  assert.ok(values.length >= 3 && values.every((n) => n.attrs.x > plot.x + plot.width), 'value labels right of the plot');
  const top = draw(SALES, 'BAR CHART', { styles: 'LabelStyle="2"' });
  const north = findAll(top, (n) => n.text === 'North')[0];
  assert.ok(north.attrs.y < plotOf(top).y, 'category labels above the plot');
});

test('a logarithmic axis puts the powers at equal steps and leaves out what it cannot show', () => {
  const tree = draw(doc(['a', 'b', 'c', 'd', 'e'], { V: [1, 10, 100, 1000, 0] }), 'LINE CHART', { more: '<AXIS NAME="yAxis" scaleType="2"/>' });
  const y = (label) => findAll(tree, (n) => n.tag === 'text' && n.text === label)[0].attrs.y;
  const steps = [y('1') - y('10'), y('10') - y('100'), y('100') - y('1000')];
  assert.ok(steps.every((s) => Math.abs(s - steps[0]) < 0.05 && s > 20), steps.join());
  const points = marks(tree, 'pv-point').map((p) => p.children[p.children.length - 1].attrs.cy);
  assert.equal(points.length, 4, 'the 0 is not drawn');
  assert.ok(Math.abs((points[0] - points[1]) - (points[2] - points[3])) < 0.05);
  // Arithmetic: grid lines at the multiples too, labels at 2 and 5 where they fit.
  const arithmetic = texts(draw(doc(['a', 'b'], { V: [1, 100] }), 'LINE CHART', { height: 600, more: '<AXIS NAME="yAxis" scaleType="1"/>' }));
  assert.ok(['1', '2', '5', '10', '20', '50', '100'].every((t) => arithmetic.includes(t)), arithmetic.join('|'));
});

test('a series on the second value axis is measured on its own range, on the other side', () => {
  const data = doc(['a', 'b', 'c'], { Big: [1000, 2000, 3000], Small: [1, 2, 3] });
  const tallest = (tree) => Math.max(...marks(tree, 'pv-bar').filter((b) => b.attrs['data-col'] === 1).map((b) => b.attrs.height));
  const shared = draw(data, 'BAR CHART'), own = draw(data, 'BAR CHART', { more: '<SERIES INDEX="1" bSecondYAxis="true"/>' });
  assert.ok(tallest(shared) < plotOf(shared).height * 0.05);
  assert.ok(tallest(own) > plotOf(own).height * 0.5, 'the small series fills the plot');
  const plot = plotOf(own), right = findAll(own, (n) => n.tag === 'text' && n.text === '3')[0];
  assert.ok(right && right.attrs.x > plot.x + plot.width, 'its scale is at the right');
  assert.ok(texts(own).includes('3000') && !texts(own).includes('3,000'), 'the first axis keeps its range, grouped only from 10,000');
});

test('a series drawn in another shape: a line in a bar chart, pointed bars, a cylinder', () => {
  const tree = draw(SALES, 'BAR CHART', { more: '<SERIES INDEX="1" shapeStyle="2"/>' });
  assert.deepEqual(cells(marks(tree, 'pv-bar')), ['0,0', '1,0'], 'no bars for the line series');
  assert.deepEqual(cells(marks(tree, 'pv-point')), ['0,1', '1,1']);
  assert.equal(findAll(tree, (n) => n.attrs.class === 'pv-line').length, 1);
  const pyramid = marks(draw(SALES, 'BAR CHART', { more: '<SERIES INDEX="0" shapeStyle="3"/>' }), 'pv-bar')[0];
  assert.equal(pyramid.tag, 'path');
  assert.equal(numbers(pyramid.attrs.d).length, 6, 'a triangle');
  const cylinder = marks(draw(SALES, 'BAR CHART', { more: '<SERIES INDEX="0" shapeStyle="7"/>' }), 'pv-bar')[0];
  assert.ok(cylinder.attrs.ry > 0 && cylinder.attrs.rx * 2 === cylinder.attrs.width, 'rounded ends');
});

test('smooth curves pass through every point and never overshoot one', () => {
  const data = doc(['a', 'b', 'c', 'd', 'e', 'f'], { V: [1, 5, 5, 2, 8, 8.5] });
  for (const styles of ['curveStyle="1"', 'curveStyle="1" bIsRotated="true" Reverse="1"']) {
    const tree = draw(data, 'LINE CHART', { styles });
    const d = findAll(tree, (n) => n.attrs.class === 'pv-line')[0].attrs.d;
    const value = /bIsRotated/.test(styles) ? 0 : 1;
    const points = marks(tree, 'pv-point').map((p) => p.children[p.children.length - 1].attrs).map((c) => [c.cx, c.cy]);
    const segments = d.split('C').slice(1).map(numbers);
    assert.equal(segments.length, points.length - 1, styles);
    assert.deepEqual(numbers(d.split('C')[0]), points[0]);
    segments.forEach((s, i) => {
      assert.deepEqual(s.slice(4), points[i + 1], styles + ': through the point');
      const [lo, hi] = [points[i][value], points[i + 1][value]].sort((a, b) => a - b);
      for (const control of [s[value], s[2 + value]]) assert.ok(control >= lo - 0.01 && control <= hi + 0.01, `${styles}: segment ${i}`);
    });
  }
  // The area under a filled curve is tinted opaque, a quarter of #0072B2 over white, and the swatch shows the tint.
  const filled = draw(data, 'LINE CHART', { styles: 'curveStyle="2"' });
  assert.equal(findAll(filled, (n) => n.tag === 'path' && n.attrs.fill === '#BFDCEC' && !n.attrs['fill-opacity']).length, 1);
  const swatch = findAll(filled, (n) => n.attrs.class === 'pv-legend')[0].children.find((n) => n.tag === 'rect').attrs;
  assert.deepEqual([swatch.fill, swatch.stroke], ['#BFDCEC', '#0072B2']);
});

test('category labels fit on one line, two, or turned, and never overlap nor leave the chart', () => {
  const labels = (n, name) => Array.from({ length: n }, (x, i) => name + ' ' + (i + 1));
  const cases = [[labels(4, 'Week'), 0], [labels(8, 'Zone'), 2], [labels(30, 'A rather long category name'), -45]];
  for (const [names, expected] of cases) {
    const tree = draw(doc(names, { V: names.map((x, i) => i + 1) }), 'BAR CHART', { styles: 'HasLegend="false"' }), plot = plotOf(tree);
    const shown = findAll(tree, (n) => n.tag === 'text' && n.attrs.y > plot.y + plot.height &&
      (n.attrs['text-anchor'] === 'middle' || /rotate\(-45/.test(n.attrs.transform)));
    const turned = shown.filter((n) => /rotate\(-45/.test(n.attrs.transform || ''));
    assert.equal(turned.length ? -45 : new Set(shown.map((n) => n.attrs.y)).size === 2 ? 2 : 0, expected, names[0]);
    if (turned.length) {
      // Parallel lines: neighbours a line apart across them, and each label's far end inside the chart.
      for (let i = 1; i < turned.length; i++) assert.ok(Math.abs(turned[i].attrs.x - turned[i - 1].attrs.x) * Math.SQRT1_2 >= LINE - 0.01);
      for (const n of turned) {
        const [x, y] = n.attrs.transform.match(/[\d.]+ [\d.]+\)$/)[0].slice(0, -1).split(' ').map(Number), reach = width(n.text) * Math.SQRT1_2;
        assert.ok(x - reach >= 0 && y + reach + LINE / 2 <= 300, n.text);
        if (!names.includes(n.text)) assert.ok(n.children[0].text.startsWith(n.text.slice(0, -3)), 'a shortened label keeps its title');
      }
      assert.ok(turned.length < names.length, 'thinned');
    } else {
      const boxes = shown.map((n) => ({ l: n.attrs.x - width(n.text) / 2, r: n.attrs.x + width(n.text) / 2, t: n.attrs.y - PX, b: n.attrs.y + PX * 0.25 }));
      boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => assert.ok(a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t, names[0])));
      assert.ok(boxes.every((b) => b.l >= 0 && b.r <= 400 && b.b <= 300));
      assert.equal(shown.length, expected ? names.length * 2 : names.length, 'nothing thinned');
    }
  }
});

test('labels: thousands grouped, unnamed series numbered, shortened legend entries titled', () => {
  const tree = draw('<xml><rows><row>a</><row>b</></><cols/><data><value>12000</><value>50000</><value>1</><value>2</></></>', 'LINE CHART');
  assert.ok(texts(tree).includes('20,000') && !texts(tree).includes('20000') && texts(tree).includes('0'));
  const legend = (t) => findAll(t, (n) => n.attrs.class === 'pv-legend')[0];
  assert.deepEqual(texts(legend(tree)), ['Series 1', 'Series 2']);
  const long = 'A series name far too long for the legend to show';
  const entry = findAll(legend(draw(doc(['a'], { [long]: [1] }), 'BAR CHART')), (n) => n.tag === 'text')[0];
  assert.ok(entry.text.endsWith('...') && entry.children[0].tag === 'title' && entry.children[0].text === long);
  // An area's swatch is as opaque as the area.
  const swatch = findAll(legend(draw(SALES, 'AREA CHART')), (n) => n.tag === 'rect')[0].attrs;
  assert.deepEqual([swatch.fill, swatch['fill-opacity']], ['#0072B2', undefined]);
});

test('pies: a lone slice is a circle, thin slices are labelled outside apart, empty rows are not listed', () => {
  const lone = marks(draw(doc(['a', 'b'], { V: [5, 0] }), 'PIE CHART'), 'pv-slice');
  assert.equal(lone.length, 1);
  assert.ok(!/L/.test(lone[0].attrs.d), 'no radius drawn');
  const thin = draw(doc(['a', 'b', 'c', 'd', 'e', 'f', 'g'], { V: [200, 1, 1, 1, 1, 1, -3] }), 'PIE CHART');
  const outside = findAll(thin, (n) => n.tag === 'text' && n.text === '0%');
  assert.equal(outside.length, 5);
  assert.equal(findAll(thin, (n) => n.tag === 'path' && n.attrs.fill === 'none').length, 5, 'each on a leader');
  const ys = outside.map((n) => n.attrs.y).sort((a, b) => a - b);
  for (let i = 1; i < ys.length; i++) assert.ok(ys[i] - ys[i - 1] >= LINE - 0.01, 'apart');
  assert.deepEqual(texts(findAll(thin, (n) => n.attrs.class === 'pv-legend')[0]), ['a', 'b', 'c', 'd', 'e', 'f']);
  // Exploded slices: every one out from the centre.
  const centre = (s) => s.attrs.d.match(/L([\d.]+) ([\d.]+)Z$/).slice(1).map(Number);
  const exploded = marks(draw(SALES, 'PIE CHART', { styles: 'PieStyle="1"' }), 'pv-slice').map(centre);
  assert.notDeepEqual(exploded[0], exploded[1]);
});

test('gradients live in the chart\'s own definitions, so that two charts on a page never share one', () => {
  const ids = (uid) => {
    const tree = draw(SALES, 'BAR CHART', { uid, styles: 'paintStyle="2"' });
    const defined = findAll(tree, (n) => n.tag === 'linearGradient').map((n) => n.attrs.id);
    for (const bar of marks(tree, 'pv-bar')) assert.ok(defined.includes(bar.attrs.fill.slice(5, -1)), bar.attrs.fill);
    return defined;
  };
  const one = ids(1), two = ids(2);
  assert.equal(one.length, 2, 'one per colour');
  assert.ok(one.every((id) => !two.includes(id)));
});

test('the table view sizes its columns to their text and fills the width', () => {
  const cols = (tree) => marks(tree, 'pv-cell').filter((n) => n.attrs['data-row'] === 0).map((n) => n.attrs.width);
  const narrow = doc(['r'], { A: ['123456789'], B: [1] });
  const [a, b] = cols(draw(narrow, 'TABLE', { styles: 'EqualCols="false"' }));
  assert.ok(Math.abs(a + b - 320) < 0.05, 'the columns fill the width beside the row labels');
  assert.ok(Math.abs(a / b - (width('123456789') + 12) / (PX * 0.66 + 12)) < 0.01, 'in proportion to their text');
  const equal = cols(draw(narrow, 'TABLE'));
  assert.equal(equal[0], equal[1]);
  const values = {};
  for (let i = 0; i < 8; i++) values['C' + i] = ['1234567890123'];
  const wide = doc(['r'], values);
  // Too wide for the room, sized columns narrow so that all stay in view; a column's own width stays.
  const narrowed = cols(draw(wide, 'TABLE', { more: '<COLWIDTH INDEX="1" VALUE="50"/>' }));
  assert.equal(narrowed[1], 50);
  assert.ok(Math.abs(narrowed.reduce((t, w) => t + w, 0) - 320) < 0.1, 'every column within the width');
  assert.deepEqual(cols(draw(wide, 'TABLE', { styles: 'doAutoResize="false"' })).slice(0, 2), [60, 60]);
  assert.ok(!texts(draw(wide, 'TABLE')).includes('1234567890123'), 'shortened to fit');
});

test('a table smaller than its box grows to fill it, keeping its rows\' and columns\' proportions; a larger one scrolls', () => {
  const small = doc(['a', 'b', 'c'], { A: [1, 2, 3], B: [4, 5, 6] });
  const boxes = (tree) => marks(tree, 'pv-cell').map((n) => n.attrs);
  const edges = (tree) => boxes(tree).reduce((e, b) => [Math.max(e[0], b.x + b.width), Math.max(e[1], b.y + b.height)], [0, 0]);
  const grown = draw(small, 'TABLE', { styles: 'doAutoResize="false" EqualRows="false"', more: '<ROWHEIGHT INDEX="1" VALUE="40"/><COLWIDTH INDEX="0" VALUE="120"/>' });
  edges(grown).forEach((e, i) => assert.ok(Math.abs(e - [400, 300][i]) < 0.05, 'fills the box'));
  const size = (tree, row, col) => boxes(tree).find((b) => b['data-row'] === row && b['data-col'] === col);
  assert.ok(Math.abs(size(grown, 1, 0).height - 2 * size(grown, 0, 0).height) < 0.05, 'the own height twice the default');
  assert.ok(Math.abs(size(grown, 0, 0).width - 2 * size(grown, 0, 1).width) < 0.05, 'the own width twice the default');
  // A size dragged in the browser stays where the pointer left it; the rest fill the room left.
  const dragged = draw(small, 'TABLE', { table: { colWidths: { 0: 50 }, rowHeights: { 2: 30 } } });
  assert.deepEqual([size(dragged, 0, 0).width, size(dragged, 2, 0).height], [50, 30]);
  edges(dragged).forEach((e, i) => assert.ok(Math.abs(e - [400, 300][i]) < 0.05, 'dragged: fills the box'));
  // Taller than its box the table keeps its rows' heights and scrolls.
  const long = doc(Array.from({ length: 30 }, (x, i) => 'r' + i), { A: Array.from({ length: 30 }, (x, i) => i) });
  assert.equal(size(draw(long, 'TABLE'), 0, 0).height, 20);
  assert.ok(findAll(draw(long, 'TABLE'), (n) => n.attrs.class === 'pv-scrollbar').length > 0);
});

test('the Chart Styles page\'s axis and series members: a fixed range, more steps, multi-line labels, breaks', () => {
  const ownRange = '<AXIS NAME="yAxis" scaleMin="0" scaleMax="1000"/>';
  const top = (tree) => at(marks(tree, 'pv-bar'), '0,0').y;
  assert.deepEqual(draw(SALES, 'BAR CHART', { more: ownRange }), draw(SALES, 'BAR CHART'), 'without bIsAbsolute the scale follows the data');
  const fixed = draw(SALES, 'BAR CHART', { more: '<AXIS NAME="yAxis" bIsAbsolute="true" scaleMin="0" scaleMax="1000"/>' });
  assert.ok(top(fixed) > top(draw(SALES, 'BAR CHART')) + 50, 'a range up to 1000 makes the bars short');

  const values = (tree) => findAll(tree, (n) => n.tag === 'text' && /^\d+$/.test(n.text)).length;
  assert.ok(values(draw(SALES, 'LINE CHART', { more: '<AXIS NAME="yAxis" labelCount="12"/>' })) > values(draw(SALES, 'LINE CHART')));

  const long = doc(['Industrial dehumidifiers, wall-mounted', 'Replacement filters for air purifiers', 'Extended warranty (3 years)'],
    { Units: [1, 2, 3] });
  const turned = findAll(draw(long, 'BAR CHART'), (n) => n.tag === 'text' && /rotate/.test(n.attrs.transform || ''));
  const multi = draw(long, 'BAR CHART', { more: '<AXIS NAME="xAxis" bMultiLineLabel="true"/>' });
  assert.ok(turned.length > 0, 'long labels turn by default');
  assert.equal(findAll(multi, (n) => n.tag === 'text' && /rotate/.test(n.attrs.transform || '') && n.text !== 'Units').length, 0,
    'multi-line labels do not turn');
  assert.ok(texts(multi).includes('Industrial'), 'a label broken at its blanks');

  const gaps = doc(['Jan', 'Feb', 'Mar', 'Apr'], { Visits: [40, 55, '', 61] });
  const pathOf = (tree) => findAll(tree, (n) => n.tag === 'path' && /pv-line/.test(n.attrs.class || ''))[0].attrs.d;
  assert.equal((pathOf(draw(gaps, 'LINE CHART')).match(/M/g) || []).length, 1, 'bridged over the empty value');
  assert.equal((pathOf(draw(gaps, 'LINE CHART', { more: '<SERIES INDEX="0" bForceBreak="true"/>' })).match(/M/g) || []).length, 2,
    'broken at it');
});

test('a scrolled chart draws the window of categories its style sets, full at the end', () => {
  const rowsOf = (tree) => [...new Set(marks(tree, 'pv-bar').map((n) => +n.attrs['data-row']))].sort((a, b) => a - b);
  const rows = ['A', 'B', 'C', 'D', 'E'], five = doc(rows, { Units: [1, 2, 3, 4, 5] });
  assert.deepEqual(rowsOf(draw(five, 'BAR CHART')), [0, 1, 2, 3, 4]);
  assert.deepEqual(rowsOf(draw(five, 'BAR CHART', { styles: 'scrollOrigin="1" scrollExtent="2"' })), [1, 2]);
  assert.deepEqual(rowsOf(draw(five, 'BAR CHART', { styles: 'scrollOrigin="4" scrollExtent="2"' })), [3, 4]);
  assert.deepEqual(rowsOf(draw(five, 'BAR CHART', { styles: 'scrollOrigin="3" scrollExtent="-1"' })), [0, 1, 2, 3, 4]);
});

test('a value axis of categories places them by their numbers, a category axis evenly', () => {
  const years = doc(['1990', '2000', '2005', '2006'], { Tents: [120, 150, 210, 190] });
  const point = (tree, r) => marks(tree, 'pv-point').find((n) => n.attrs['data-row'] === r);
  const xs = (tree) => [0, 1, 2, 3].map((r) => +point(tree, r).children.find((c) => c.tag === 'circle').attrs.cx);
  const even = xs(draw(years, 'LINE CHART')), byValue = xs(draw(years, 'LINE CHART', { more: '<AXIS NAME="xAxis" axisType="1"/>' }));
  assert.ok(Math.abs((even[1] - even[0]) - (even[3] - even[2])) <= 1, even.join());
  const ratio = (byValue[1] - byValue[0]) / (byValue[3] - byValue[2]);
  assert.ok(ratio > 9.5 && ratio < 10.5, byValue.join());
  const words = doc(['North', '2000'], { Units: [1, 2] });
  assert.deepEqual(draw(words, 'LINE CHART', { more: '<AXIS NAME="xAxis" axisType="1"/>' }), draw(words, 'LINE CHART'),
    'labels that are not all numbers stay categories');
});

test('the heat map shades value cells from the smallest value to the largest once its colours are the author\'s', () => {
  const fills = (tree) => marks(tree, 'pv-cell').map((n) => n.attrs.fill);
  assert.ok(fills(draw(SALES, 'TABLE')).every((f) => f === 'transparent'), 'default colours: no shading');
  const heated = draw(SALES, 'TABLE', { styles: 'hmMinColor="#000000" hmMaxColor="#FFFFFF"' });
  const cells = marks(heated, 'pv-cell'), values = cells.map((n) => n.attrs.fill);
  assert.ok(values.includes('#000000') && values.includes('#FFFFFF'), values.join());
});
