'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { pv } = require('./helpers.js');

const shape = (items) => items.map((e) => {
  const out = { kind: e.kind, caption: e.caption };
  if (e.script) out.script = e.script;
  if (e.action) out.action = e.action;
  if (e.items) out.items = shape(e.items);
  return out;
});

test('a menu document is read as the menu editor writes it', () => {
  const doc = '<xml><ITEM type="script" param="alert(&apos;hi&apos;)">Say &amp;hi&tab;</>' +
    '<SEPARATOR></><MENU>More<ITEM type="builtin" param="NEXTROW">Next</><MENU>Deeper<ITEM type="java" param="">Nothing</></></>' +
    '<ITEM type="builtin" param="TABLE">Data &x;</></>';
  assert.deepEqual(shape(pv.parseMenu(doc)), [
    { kind: 'script', caption: 'Say &hi\t', script: "alert('hi')" },
    { kind: 'separator', caption: '--' },
    { kind: 'menu', caption: 'More', items: [
      { kind: 'builtin', caption: 'Next', action: 'NEXTROW' },
      { kind: 'menu', caption: 'Deeper', items: [{ kind: 'none', caption: 'Nothing' }] }] },
    { kind: 'builtin', caption: 'Data x;', action: 'TABLE' },
  ]);
});

test('unusual menu documents give what can be read and nothing more', () => {
  assert.deepEqual(pv.parseMenu('<xml></>'), []);
  assert.deepEqual(pv.parseMenu(''), []);
  assert.deepEqual(shape(pv.parseMenu('<xml></></><ITEM type="script" param="x()">Lost</><ITEM type="script" param="y()">Also lost</></>')), []);
  // An item followed by a deeper one becomes a submenu and loses its own action.
  assert.deepEqual(shape(pv.parseMenu('<xml><ITEM type="script" param="x()">Top<ITEM type="script" param="y()">Sub</></></>')),
    [{ kind: 'menu', caption: 'Top', items: [{ kind: 'script', caption: 'Sub', script: 'y()' }] }]);
  // Unclosed entries nest one level each; the number of entries is bounded.
  const deep = '<xml>' + '<MENU>m'.repeat(5000) + '</>';
  let depth = 0;
  for (let items = pv.parseMenu(deep); items.length; items = items[0].items || []) depth++;
  assert.equal(depth, 256);
});

test('the built-in menu offers the chart actions with their captions', () => {
  assert.deepEqual(pv.builtinMenu().map((e) => [e.action, e.caption]), [['REFRESH', 'Refresh'], ['NEXTROW', 'Next row'],
    ['PREVROW', 'Previous row'], ['ROTATE', 'Rotate'], ['TABLE', 'Show data'], ['THREED', '3D view']]);
});

test('events are read from the template\'s encoded entries', () => {
  const events = pv.parseEvents('OnClick|Click|True|detail%20page.html%3Fa%3D1|%5Fblank\r\nOnSelect|%20||| \n');
  assert.deepEqual(events.OnClick, { name: 'OnClick', script: 'Click', checked: 'True', url: 'detail page.html?a=1', target: '_blank' });
  assert.deepEqual(events.OnSelect, { name: 'OnSelect', script: '', checked: '', url: '', target: '' });
  assert.deepEqual(Object.keys(pv.parseEvents('')), []);
  assert.equal(pv.eventUrl('detail.html', 1, 0), 'detail.html?row=1&col=0');
  assert.equal(pv.eventUrl('detail.html?a=1', 2, 3), 'detail.html?a=1&row=2&col=3');
});

test('sizes are pixels, a percentage of the container, or the default', () => {
  const cases = [['480', 400, { value: 480, percent: false }], ['50%', 400, { value: 50, percent: true }],
    ['', 400, { value: 400, percent: false }], ['wide', 300, { value: 300, percent: false }], ['99999', 1, { value: 32767, percent: false }]];
  for (const [text, fallback, expected] of cases) assert.deepEqual(pv.parseSize(text, fallback), expected, text);
  assert.deepEqual(['', '3', ' 2 ', '-1', 'x'].map(pv.parseIndex), [-1, 3, 2, -1, -1]);
  // A button's size attributes as CSS: nothing for what is no size, so the button keeps its own.
  assert.deepEqual(['110', '50%', ' 30px ', '99999', '', null, 'wide', '1;color:red'].map(pv.cssSize),
    ['110px', '50%', '30px', '32767px', '', '', '', '']);
});

test('actions move the selection with wrapping and toggle the view', () => {
  const start = { row: -1, col: 1, view: 'chart', rotated: false, threeD: false };
  const run = (names, rows = 3) => names.reduce((s, n) => pv.applyAction(s, n, rows), start);
  const cases = [
    [['NEXTROW'], { row: 0 }], [['PREVROW'], { row: 2 }], [['NEXTROW', 'NEXTROW', 'NEXTROW', 'NEXTROW'], { row: 0 }],
    [['NEXTROW', 'PREVROW', 'PREVROW'], { row: 1 }], [['rotate'], { rotated: true }], [['ROTATE', 'ROTATE'], { rotated: false }],
    [['TABLE'], { view: 'table' }], [['TABLE', 'TABLE'], { view: 'chart' }], [['THREED'], { threeD: true }],
  ];
  for (const [names, expected] of cases) assert.deepEqual(run(names), Object.assign({}, start, expected), names.join(' '));
  assert.equal(pv.applyAction(start, 'NEXTROW', 0).row, -1, 'no rows, no selection');
  assert.equal(pv.applyAction(start, 'EXPLODE', 3), null);
  assert.equal(start.row, -1, 'the old state is left alone');
});
