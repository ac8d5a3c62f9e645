// What a screen reader is given for a chart: its name, the table of its values and the selected cell.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { pv, SALES, PRICES, style, draw } = require('./helpers.js');

const model = (contents, chartClass, options = {}) => Object.assign({ chartClass, doc: pv.readContents(contents).doc,
  style: pv.parseStyle(style(chartClass, options.styles, options.more)) }, options);
const doc = (rows, cols, values) => '<xml><rows>' + rows.map((r) => `<row>${r}</>`).join('') + '</>' +
  '<cols>' + cols.map((c) => `<col>${c}</>`).join('') + '</><data>' + values.map((v) => `<value>${v}</>`).join('') + '</></>';
const MONTHS = doc('Jan Feb Mar Apr May Jun Jul'.split(' '), ['Rain'], [1, 2, 3, 4, 5, 6, 7]);

test('a chart is named by its axis title, else by its class, titles, series and categories', () => {
  const cases = [
    [model(SALES, 'BAR CHART'), 'Bar chart: Sales by Region and Quarter; series Q1, Q2; categories North, South'],
    [model(SALES, 'BAR CHART', { more: '<AXIS NAME="yAxis" Title="Sales in CHF"/><AXIS NAME="xAxis" Title="Office"/>' }), 'Sales in CHF'],
    [model(SALES, 'LINE CHART', { more: '<AXIS NAME="xAxis" Title="Office"/><AXIS NAME="yAxis" Title=" "/>' }), 'Office'],
    // Rotated or transposed, the document's columns are the categories.
    [model(SALES, 'PIE CHART', { rotated: true }), 'Pie chart: Sales by Quarter and Region; series North, South; categories Q1, Q2'],
    [model(SALES, 'AREA CHART', { styles: 'IsTransposed="true"' }), 'Area chart: Sales by Quarter and Region; series North, South; categories Q1, Q2'],
    [model(SALES, 'BAR CHART', { view: 'table' }), 'Table: Sales by Region and Quarter; columns Q1, Q2; rows North, South'],
    [model(MONTHS, 'LINE CHART'), 'Line chart; series Rain; categories Jan, Feb, Mar, Apr, May and 2 more'],
    // Unlabelled columns are counted; markup in a label is only text.
    [model('<xml><rows><row>&lt;b&gt;A</></><cols/><data><value>1</><value>2</></></>', 'BAR CHART'), 'Bar chart; series Series 1, Series 2; categories <b>A'],
    [{}, 'Bar chart'],
  ];
  for (const [m, name] of cases) assert.equal(pv.chartName(m), name);
});

test('the drawn chart is an image carrying that name', () => {
  const svg = draw(PRICES, 'STOCK CHART');
  assert.equal(svg.attrs.role, 'img');
  assert.equal(svg.attrs['aria-label'], pv.chartName(model(PRICES, 'STOCK CHART')));
  assert.equal(pv.renderChart({ width: 10, height: 10 }).attrs['aria-label'], 'Bar chart');
});

test('the hidden table holds every value under its category and series, as the table view formats it', () => {
  const format = '<FORMAT NAME="tableFormat" Type="0" Pattern="0.00"/>';
  const prices = pv.dataTable(model(PRICES, 'STOCK CHART', { more: format }));
  assert.equal(prices.caption, 'Stock chart: USD by Day and Price; series Open, High, Low, Close; categories Mon, Tue, Wed & Thu, Fri, Sat');
  assert.deepEqual(prices.head, ['Day', 'Open', 'High', 'Low', 'Close']);
  assert.deepEqual(prices.rows.map((r) => r.join(' ')), ['Mon 10.00 14.00 8.00 12.00', 'Tue 12.00 13.00 9.00 9.50',
    'Wed & Thu 9.00 x 7.00 11.00', 'Fri 11.00 15.00 10.00 14.00', 'Sat -2.00 5.00 -3.00 4.00']);
  assert.deepEqual(pv.dataTable(model(SALES, 'BAR CHART', { rotated: true })).rows, [['Q1', '10', '5'], ['Q2', '20', '15']]);
  assert.deepEqual(pv.dataTable(model(SALES, 'BAR CHART', { view: 'table', rotated: true })).head, ['Quarter', 'North', 'South']);
  assert.deepEqual(pv.dataTable({}), { caption: 'Bar chart', head: ['Category'], rows: [] });
});

test('without a title for the rows the hidden table names them in its corner: no header cell is left empty', () => {
  const untitled = doc(['North', 'South'], ['Q1', 'Q2'], [10, 20, 5, 15]);
  const cases = [
    [model(untitled, 'BAR CHART'), 'Category'],
    [model(untitled, 'PIE CHART', { rotated: true }), 'Category'],
    [model(untitled, 'TABLE'), 'Row'],
    [model(untitled, 'LINE CHART', { view: 'table' }), 'Row'],
    [model(untitled.replace('<rows>', '<rows> '), 'BAR CHART'), 'Category'],
    [model(SALES, 'TABLE'), 'Region'],
  ];
  for (const [m, corner] of cases) assert.equal(pv.dataTable(m).head[0], corner);
});

test('the selected cell is read out with its row, column and value', () => {
  const sales = pv.readContents(SALES).doc, st = pv.parseStyle(style('BAR CHART', '', '<FORMAT NAME="tableFormat" Type="2"/>'));
  assert.equal(pv.cellLabel(sales, st, 1, 0), 'South, Q1: 500%');
  assert.equal(pv.cellLabel(pv.readContents('<xml><rows><row>A</></><cols/><data><value>x</></></>').doc, st, 0, 0), 'A, 1: x');
});
