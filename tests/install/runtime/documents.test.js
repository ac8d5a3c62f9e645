'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { pv, SALES, draw } = require('./helpers.js');

test('percent-decoding reads bytes as windows-1252 and leaves everything else alone', () => {
  const cases = [
    ['%3Cxml%3E', '<xml>'],
    ['%5Fblank', '_blank'],
    ['Caf%E9%20%80%20%99', 'Caf\u00e9 \u20ac \u2122'],
    ['%81%8D%9D', '\u0081\u008d\u009d'],
    ['100%', '100%'],
    ['%zz%4', '%zz%4'],
    ['a+b', 'a+b'],
    [undefined, ''],
  ];
  for (const [input, expected] of cases) assert.equal(pv.decodePercent(input), expected, String(input));
});

test('decimals are read as the engine reads them', () => {
  const cases = [['10', 10], [' -2.5\t', -2.5], ['+.5', 0.5], ['5.', 5], ['1e3', 1000], ['1e', null], ['', null],
    ['x', null], ['1,000', null], ['0x10', null], ['1e999', null], ['\n1', null]];
  for (const [input, expected] of cases) assert.equal(pv.parseDecimal(input), expected, JSON.stringify(input));
});

test('a content document gives its labels, titles and values row by row', () => {
  const doc = pv.parseContents(SALES);
  assert.deepEqual(doc, { rowTitle: 'Region', colTitle: 'Quarter', dataTitle: 'Sales', rows: ['North', 'South'],
    cols: ['Q1', 'Q2'], values: ['10', '20', '5', '15'] });
  assert.equal(pv.cellText(doc, 1, 0), '5');
  assert.equal(pv.cellText(doc, 2, 0), '');
});

test('numeric references give the characters the page\'s code page lacks, as the engine reads them', () => {
  const doc = pv.parseContents('<xml><rows>Stadt<row>&#26481;&#x4EAC;</><row>&#321;\u00f3d&#378;</><row>&amp;#26481;</>' +
    '<row>&#0;&#55296;&#xZ;</></><cols><col>Pop</></><data><value>1</><value>2</><value>3</><value>4</></></xml>');
  assert.deepEqual(doc.rows, ['\u6771\u4eac', '\u0141\u00f3d\u017a', '&#26481;', '&#0;&#55296;&#xZ;']);
});

test('the reader accepts every form the system writes', () => {
  const cases = [
    ['upper case, full closings, sections in any order',
      '<XML><COLS><COL>1</COL></COLS>\r\n<ROWS>T<ROW>A</ROW></ROWS><DATA><VALUE>2</VALUE></DATA></xml>',
      { rowTitle: 'T', rows: ['A'], cols: ['1'], values: ['2'] }],
    ['the empty document', '<xml><cols/><rows/><data/></>', { rows: [], cols: [], values: [] }],
    ['empty elements and unlabelled columns', '<xml><rows><row/><row/></><cols></><data><value>1</><value>2</><value>3</><value/></></>',
      { rows: ['', ''], cols: [], values: ['1', '2', '3', ''] }],
    ['escapes, and an "&" of no escape kept', '<xml><rows>&lt;t&gt;<row>a&amp;b&tab;&quot;c&apos; &x;</></><cols/><data/></>',
      { rowTitle: '<t>', rows: ['a&b\t"c\' &x;'] }],
    ['line breaks around a title are layout', '<xml><rows>\r\nRegions\r\n<row>N</></><cols/><data/></>', { rowTitle: 'Regions' }],
  ];
  for (const [name, text, expected] of cases) {
    const doc = pv.parseContents(text);
    for (const key of Object.keys(expected)) assert.deepEqual(doc[key], expected[key], name + ': ' + key);
  }
  const unlabelled = pv.parseContents(cases[2][1]);
  assert.equal(pv.colCount(unlabelled), 2);
});

test('labels and values run to their closing tag whatever "<" they hold, as imported cells do', () => {
  const east = pv.parseContents('<xml><rows><row><East></><row>a<b</ROW></><cols><col>< /></></>' +
    '<data><value>1 <value>2</><value>x</rows></></></>');
  assert.deepEqual([east.rows, east.cols, east.values], [['<East>', 'a<b'], ['< />'], ['1 <value>2', 'x</rows>']]);

  // Random cells written as the spreadsheet import writes them (unchanged) or as the text import
  // does (escaped); the reader gives each back and every class draws the document.
  let seed = 11;
  const random = (n) => Math.floor((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648 * n);
  const pieces = ['<', '>', '/', '</', '&', '&lt;', '&amp', ';', '&tab;', ' ', '\t', "'", '"', 'row', 'ROW', 'value',
    'rows', 'x', '<East>', '<row/>', '</rows>', '</x>', '< />', '<!--', '<value>', '\u00e9', '\u20ac', '\u00ff', '\u0001',
    '7', '-2.5', '1e3', '\r\n'];
  const ownClosing = /<\/(row|col|value)? *>/i;  // a text holding its own closing tag cannot be told from it
  const cell = () => {
    for (;;) {
      let t = '';
      for (let n = random(5); n > 0; n--) t += pieces[random(pieces.length)];
      if (!ownClosing.test(t)) return t;
    }
  };
  const ESC = { "'": '&apos;', '"': '&quot;', '&': '&amp;', '<': '&lt;', '>': '&gt;', '\t': '&tab;' };
  const UNESC = { apos: "'", quot: '"', amp: '&', lt: '<', gt: '>', tab: '\t' };
  const unescaped = (t) => t.replace(/&(apos|quot|amp|lt|gt|tab);/g, (m, n) => UNESC[n]);
  const classes = ['BAR CHART', 'LINE CHART', 'AREA CHART', 'PIE CHART', 'SCATTER CHART', 'STOCK CHART', 'TABLE'];
  for (let round = 0; round < 150; round++) {
    const escaping = random(2) === 1;
    const write = (t) => (escaping ? t.replace(/['"&<>\t]/g, (c) => ESC[c]) : t);
    const rows = Array.from({ length: random(4) }, cell), cols = Array.from({ length: 1 + random(4) }, cell);
    const values = Array.from({ length: rows.length * cols.length }, cell);
    const part = (name, texts) => texts.map((t) => '<' + name + '>' + write(t) + '</>').join('');
    const text = '<xml><rows>' + part('row', rows) + '</><cols>' + part('col', cols) + '</><data>' +
      part('value', values) + '</></>';
    const read = pv.readContents(text);
    assert.equal(read.error, null, text);
    const expected = escaping ? [rows, cols, values] : [rows.map(unescaped), cols.map(unescaped), values.map(unescaped)];
    assert.deepEqual([read.doc.rows, read.doc.cols, read.doc.values], expected, text);
    for (const chartClass of classes) assert.doesNotThrow(() => draw(text, chartClass), chartClass + ': ' + text);
  }
});

test('a malformed content document is refused with a reason, never thrown at the caller', () => {
  const cases = [
    ['<xml><rows><row>A</></><cols/></>', /lacks/],
    ['<xml><rows><row>A</><row>B</></><cols/><data/></>junk', /after the document/],
    ['<doc></>', /does not start/],
    ['<xml><rows><col>A</></><cols/><data/></>', /does not belong/],
    ['<xml><rows><row>A<cols/><data/></xml>', /label or value is not closed/],
    ['<xml><rows></cols></><cols/><data/></>', /not open/],
    ['<xml><rows/><rows/><cols/><data/></>', /twice/],
    ['<xml><rows x="1"></><cols/><data/></>', /more than a name/],
    ['<xml><rows', /not closed/],
    ['<xml><rows><row>A</>oops<row>B</></><cols/><data/></>', /between the elements/],
  ];
  for (const [text, reason] of cases) {
    const result = pv.readContents(text);
    assert.match(result.error || '', reason, text);
    assert.deepEqual(result.doc.rows, [], text);
  }
  assert.equal(pv.readContents('').error, null);
  assert.equal(pv.readContents(null).error, null);
});

test('the readers survive arbitrary input', () => {
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const pieces = ['<', '>', '/', '</>', '<xml>', '<rows>', '<row>', '<value>', '<data/>', '&amp;', '"', '=', ' ', 'a', '\u00ff', '\r\n'];
  for (let i = 0; i < 500; i++) {
    let text = '';
    for (let j = random() * 30; j > 0; j--) text += pieces[Math.floor(random() * pieces.length)];
    assert.doesNotThrow(() => pv.readContents(text), text);
    assert.doesNotThrow(() => pv.parseStyle(text), text);
    assert.doesNotThrow(() => pv.parseMenu(text), text);
  }
});

test('the style document sets the members it names, in any case, and keeps the rest', () => {
  const st = pv.parseStyle('<XML>\r\n<chart class="PIE CHART"/>\r\n' +
    '<STYLES hasLEGEND="false" BackColor="#00ff00" GridColor="bad" Thickness="99999" tipStyle="1" Unknown="1"/>\r\n' +
    '<AXIS NAME="yaxis" Title="A &amp;lt; &quot;B&quot;&#10;" scaleMax="50"/>\r\n<AXIS NAME="zAxis" Title="lost"/>\r\n' +
    '<AXIS NAME="xAxis" Title="&#26481;&#x4EAC; &amp;#65; &#128200;"/>\r\n' +
    '<SERIES INDEX="2" ForeColor="255" markerStyle="4"/><SERIES INDEX="1.5" ForeColor="1"/>\r\n' +
    '<FONT FontSize=12 FontBold="true"/><ZEXTENT x="0.3"/>\r\n' +
    '<ROWHEIGHT INDEX="3" VALUE="22"/><COLWIDTH INDEX="0" VALUE="-1"/><FORMAT NAME="tableFormat" Type="0" Pattern="0.0%"/>\r\n</>');
  assert.equal(st.chartClass, 'PIE CHART');
  assert.equal(st.styles.HasLegend, false);
  assert.equal(st.styles.BackColor, '#00FF00');
  assert.equal(st.styles.GridColor, '#D0D0D0', 'a colour that is no colour keeps the initial one');
  assert.equal(st.styles.Thickness, 2, 'a 16-bit member keeps its value on overflow');
  assert.equal(st.styles.tipStyle, 1);
  assert.equal(st.axes.yAxis.Title, 'A &lt; "B"\n');
  assert.equal(st.axes.yAxis.scaleMax, 50);
  assert.equal(st.axes.xAxis.Title, '\u6771\u4EAC &#65; \u{1F4C8}', 'references are characters; an escaped one is text');
  assert.deepEqual(st.series[2], { ForeColor: 255, shapeStyle: -1, markerStyle: 4, bSecondYAxis: false, bForceBreak: false });
  assert.equal(st.series[1], undefined, 'an index that is no whole number is passed over');
  assert.deepEqual([st.font.FontSize, st.font.FontBold, st.zExtent.x, st.zExtent.Y], [12, true, 0.3, -0.1]);
  assert.deepEqual([st.rowHeights, st.colWidths], [{ 3: 22 }, {}]);
  assert.deepEqual([st.formats.tableFormat.Type, st.formats.tableFormat.Pattern], [0, '0.0%']);
});

test('a style document that breaks off keeps what came before the break', () => {
  const st = pv.parseStyle('<XML><STYLES HasLegend="false"/><STYLES HasBorder="true" BackColor="#00');
  assert.equal(st.styles.HasLegend, false);
  assert.equal(st.styles.HasBorder, false);
  assert.equal(pv.parseStyle('').chartClass, null);
});
