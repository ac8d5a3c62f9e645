'use strict';
// Shared fixtures and tree queries for the run-time's tests.
const pv = require('../../../install/runtime/plotvane.js');

// Two regions by two quarters, as the page examples use.
const SALES = '<xml><rows>Region<row>North</><row>South</></><cols>Quarter<col>Q1</><col>Q2</></>' +
  '<data>Sales<value>10</><value>20</><value>5</><value>15</></></>';

// Five days of open, high, low and close with one gap ("x") and a negative day.
const PRICES = '<XML><ROWS>Day<ROW>Mon</><ROW>Tue</><ROW>Wed &amp; Thu</><ROW>Fri</><ROW>Sat</></>' +
  '<COLS>Price<COL>Open</><COL>High</><COL>Low</><COL>Close</></><DATA>USD' +
  [10, 14, 8, 12, 12, 13, 9, 9.5, 9, 'x', 7, 11, 11, 15, 10, 14, -2, 5, -3, 4].map((v) => '<VALUE>' + v + '</>').join('') +
  '</></>';

function style(chartClass, styles = '', more = '') {
  return '<XML>\r\n<CHART CLASS="' + chartClass + '"/>\r\n' + (styles ? '<STYLES ' + styles + '/>\r\n' : '') + more + '</>\r\n';
}

// Draws a chart the way the page controller does and returns its tree.
function draw(contents, chartClass, options = {}) {
  const st = pv.parseStyle(style(chartClass, options.styles, options.more));
  return pv.renderChart(Object.assign({ chartClass, style: st, doc: pv.readContents(contents).doc, width: 400, height: 300 }, options));
}

function findAll(tree, predicate, out = []) {
  if (predicate(tree)) out.push(tree);
  tree.children.forEach((c) => findAll(c, predicate, out));
  return out;
}

const MARK = /\bpv-(bar|slice|point|area|cell)\b/;
function marks(tree, cls) {
  return findAll(tree, (n) => MARK.test(n.attrs.class || '') && (!cls || n.attrs.class === cls));
}
function cells(list) { return list.map((n) => n.attrs['data-row'] + ',' + n.attrs['data-col']); }
function texts(tree) { return findAll(tree, (n) => n.tag === 'text').map((n) => n.text); }

module.exports = { pv, SALES, PRICES, style, draw, findAll, marks, cells, texts };
