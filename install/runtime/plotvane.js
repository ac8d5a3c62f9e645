/* Plotvane chart run-time: draws the page's charts as SVG from the engine's style and content documents
 * and gives them tips, selection, events, a pop-up menu and button actions. All above "Browser" is pure. */
(function () {
'use strict';

// --- Text: the template URL-encodes attribute values byte by byte in windows-1252.

var CP1252_HIGH = '\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F' +
  '\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178';

function decodePercent(text) {
  return str(text).replace(/%([0-9A-Fa-f]{2})/g, function (m, hex) {
    var b = parseInt(hex, 16);
    return b >= 0x80 && b < 0xA0 ? CP1252_HIGH.charAt(b - 0x80) : String.fromCharCode(b);
  });
}

function str(t) { return t == null ? '' : String(t); }
function own(object, key) { return Object.prototype.hasOwnProperty.call(object, key); }
function clamp(v, lo, hi) { return Math.min(hi, Math.max(lo, v)); }

// The engine's decimal reader: sign, digits with a point, exponent; blanks and tabs around.
var DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
function parseDecimal(text) {
  var t = str(text).replace(/^[ \t]+|[ \t]+$/g, '');
  if (!DECIMAL.test(t)) return null;
  var v = Number(t);
  return isFinite(v) ? v : null;
}

// A whole number as the engine's tolerant conversion makes it: 0 for what is no number, halves to even.
function asLong(text) {
  var d = parseDecimal(text), f = Math.floor(d), diff = d - f;
  if (d === null || d < -2147483648 || d > 2147483647) return 0;
  return diff > 0.5 || (diff === 0.5 && f % 2) ? f + 1 : f;
}

var CONTENT_ESCAPES = { apos: "'", quot: '"', amp: '&', lt: '<', gt: '>', tab: '\t' };
// An "&" of no escape stands for itself in a content document...
function unescapeContent(text) {
  return text.replace(/&(apos|quot|amp|lt|gt|tab);/g, function (m, n) { return CONTENT_ESCAPES[n]; });
}
// ...and is dropped in a menu document, as the menu editor reads it.
function unescapeMenu(text) {
  return text.replace(/&(apos|quot|amp|lt|gt|tab);|&/g, function (m, n) { return n ? CONTENT_ESCAPES[n] : ''; });
}

// --- Content document.

var SECTIONS = { rows: ['row', 'rows', 'rowTitle'], cols: ['col', 'cols', 'colTitle'], data: ['value', 'values', 'dataTitle'] };
var BLANK = /^[ \r\n\t]*$/;

// Throws an Error naming the fault and its offset; readContents is the caller that never throws.
function parseContents(text) {
  text = String(text);
  var pos = 0, doc = emptyDocument();
  function fail(why) { throw new Error(why + ' at offset ' + pos); }
  function run() {
    var lt = text.indexOf('<', pos);
    if (lt < 0) lt = text.length;
    var r = text.slice(pos, lt);
    pos = lt;
    return r;
  }
  function tag() {
    if (text.charAt(pos) !== '<') fail('expected a tag');
    var gt = text.indexOf('>', pos);
    if (gt < 0) fail('a tag is not closed with ">"');
    var inside = text.slice(pos + 1, gt), kind = 'open';
    pos = gt + 1;
    if (inside.charAt(0) === '/') { inside = inside.slice(1); kind = 'close'; }
    else if (inside.slice(-1) === '/') { inside = inside.slice(0, -1); kind = 'empty'; }
    inside = inside.replace(/ +$/, '');
    if (kind === 'close' && !inside) kind = 'short';
    if (!/^[A-Za-z]*$/.test(inside)) fail('a tag holds more than a name');
    if (!inside && kind !== 'short') fail('a tag without a name');
    return { kind: kind, name: inside.toLowerCase() };
  }
  function closes(t, name) {
    if (t.kind === 'short' || (t.kind === 'close' && t.name === name)) return true;
    if (t.kind === 'close') fail('"</' + t.name + '>" closes an element that is not open');
    return false;
  }
  // A label or value runs to its closing tag whatever "<" it holds: imported cells are not escaped.
  function leaf(name) {
    var close = new RegExp('</(' + name + ')? *>', 'gi'), m;
    close.lastIndex = pos;
    if (!(m = close.exec(text))) fail('a label or value is not closed');
    var t = text.slice(pos, m.index);
    pos = close.lastIndex;
    return t;
  }
  function section(name) {
    var part = SECTIONS[name], items = doc[part[1]];
    for (var first = true; ; first = false) {
      var r = run();
      if (!BLANK.test(r)) {
        if (!first) fail('text between the elements of a section');
        doc[part[2]] = unescapeContent(r.replace(/^[\r\n]+|[\r\n]+$/g, ''));
      }
      var t = tag();
      if (closes(t, name)) return;
      if (t.name !== part[0]) fail('"<' + t.name + '>" does not belong in this section');
      if (t.kind === 'empty') { items.push(''); continue; }
      items.push(unescapeContent(leaf(t.name)));
    }
  }
  if (!BLANK.test(run())) fail('text before the document');
  var root = tag();
  if (root.kind !== 'open' || root.name !== 'xml') fail('the document does not start with <xml>');
  var seen = {};
  for (;;) {
    if (!BLANK.test(run())) fail('text between the sections');
    var t = tag();
    if (closes(t, 'xml')) break;
    if (!own(SECTIONS, t.name)) fail('"<' + t.name + '>" is no section of the document');
    if (seen[t.name]) fail('"<' + t.name + '>" appears twice');
    seen[t.name] = true;
    if (t.kind !== 'empty') section(t.name);
  }
  if (!(seen.rows && seen.cols && seen.data)) fail('the document lacks its rows, cols or data');
  if (!BLANK.test(run()) || pos < text.length) fail('text after the document');
  return doc;
}

function emptyDocument() { return { rowTitle: '', colTitle: '', dataTitle: '', rows: [], cols: [], values: [] }; }

// { doc, error }: a blank text is an empty chart, not a fault.
function readContents(text) {
  if (BLANK.test(str(text))) return { doc: emptyDocument(), error: null };
  try {
    return { doc: parseContents(text), error: null };
  } catch (e) {
    return { doc: emptyDocument(), error: e.message };
  }
}

// Unlabelled columns: every row holds as many values as the document has per row.
function colCount(doc) {
  if (doc.cols.length) return doc.cols.length;
  return doc.rows.length ? Math.ceil(doc.values.length / doc.rows.length) : 0;
}
function cellText(doc, r, c) {
  var cols = colCount(doc);
  return r < 0 || c < 0 || r >= doc.rows.length || c >= cols ? '' : str(doc.values[r * cols + c]);
}
function colLabel(doc, c) { return c >= 0 && c < doc.cols.length ? doc.cols[c] : ''; }

// --- Style document: the members drawn with, their types (b bool, i 16-bit, l 32-bit, d real, t text,
// c colour text, n colour number or null) and initial values; others are passed over.

var SCHEMAS = {
  styles: 'c BackgroundColor #FFFFFF|c ForegroundColor #000000|c BackColor #FFFFFF|c ForeColor #000000|' +
    'c GridColor #D0D0D0|c TagColor #FFFFE1|c SelectionBackColor #000080|c SelectionForeColor #FFFFFF|' +
    'b IsTransposed false|b HasBorder false|b HasLegend true|b HasPopupMenu true|b bIsXGridVisible false|' +
    'b bIsYGridVisible true|l tipStyle 0|b bShowSelected false|i PieType 0|b bIsRotated false|b bIs3D false|' +
    'b bShowXTitle true|b bShowYTitle true|l placeStyle 0|b bShowMarker true|i markerSize 6|i Thickness 2|' +
    'l SelectionMode 3|i DefaultRowHeight 20|i RowLabelWidth 80|b bshowRowLabels true|i DefaultColWidth 60|' +
    'i ColLabelHeight 20|b bshowColLabels true|t negativeForeColor null|t BackgroundImage ',
  axis: 'b bIsVisible true|t Title |d scaleMin 0|d scaleMax 0|i labelCount 0',
  series: 'n ForeColor null|l markerStyle -1',
  zExtent: 'd x 0.1|d Y -0.1',
  font: 't FontName DejaVu Sans|i FontSize 10|b FontBold false|b FontItalic false',
  format: 'l Type 4|t Pattern #,##0.##|b UseDefaultLocale true|t Language en|i DateStyle 3'
};
var schemaCache = {};
function schema(kind) {
  if (own(schemaCache, kind)) return schemaCache[kind];
  var members = {};
  SCHEMAS[kind].split('|').forEach(function (entry) {
    var a = entry.indexOf(' '), b = entry.indexOf(' ', a + 1);
    var type = entry.slice(0, a), name = entry.slice(a + 1, b), initial = entry.slice(b + 1);
    var value = type === 'b' ? initial === 'true' : type === 't' || type === 'c' ? initial
      : type === 'n' ? null : Number(initial);
    members[name.toLowerCase()] = { name: name, type: type, initial: value };
  });
  return (schemaCache[kind] = members);
}
function styleObject(kind) {
  var members = schema(kind), object = {};
  Object.keys(members).forEach(function (k) { object[members[k].name] = members[k].initial; });
  return object;
}

// The colour number (red in the lowest byte) of "#RRGGBB": the last six characters count.
function colorFromHex(text) {
  text = String(text);
  var last = text.slice(-6);
  if (text.length < 6 || !/^[0-9A-Fa-f]{6}$/.test(last)) return null;
  return parseInt(last.slice(4, 6) + last.slice(2, 4) + last.slice(0, 2), 16);
}
function hex2(n) { return ('0' + (n & 255).toString(16)).slice(-2).toUpperCase(); }
function colorToCss(n) { return '#' + hex2(n) + hex2(n >> 8) + hex2(n >> 16); }

// A value the member cannot hold keeps what it had.
function readMember(object, kind, name, text) {
  var m = schema(kind)[String(name).toLowerCase()];
  if (!m) return;
  var v;
  switch (m.type) {
    case 'b': v = text === 'true'; break;
    case 'i': v = asLong(text); if (v < -32768 || v > 32767) return; break;
    case 'l': v = asLong(text); break;
    case 'd': v = parseDecimal(text); if (v === null) v = 0; break;
    case 'c': v = colorFromHex(text); if (v === null) return; v = colorToCss(v); break;
    case 'n': v = text === 'null' ? null : asLong(text); break;
    default: v = text;
  }
  object[m.name] = v;
}

function unescapeAttribute(text) {
  return text.replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&#13;/g, '\r')
    .replace(/&#10;/g, '\n').replace(/&#9;/g, '\t').replace(/&amp;/g, '&');
}

// Start and empty-element tags with their attributes; closing tags and stray text are passed over,
// and reading ends at the first thing that is no attribute.
function readStyleTags(text) {
  var tags = [], open = /<(\/?)([\w.-]*)/g, attr = /\s*(?:([\w.-]+)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|(?!["'])([^\s>/]*)))?|([>/]))/y;
  for (var m, a; (m = open.exec(text));) {
    if (m[1]) continue;
    var tag = { name: m[2].toUpperCase(), attrs: [] };
    for (attr.lastIndex = open.lastIndex; ;) {
      if (!(a = attr.exec(text))) return tags;
      if (a[5]) {
        var gt = text.indexOf('>', attr.lastIndex - 1);
        if (gt < 0) return tags;
        open.lastIndex = gt + 1;
        tags.push(tag);
        break;
      }
      var quoted = a[2] != null ? a[2] : a[3];
      tag.attrs.push([a[1], quoted != null ? unescapeAttribute(quoted) : a[4] || '']);
    }
  }
  return tags;
}

function named(object, name) {
  for (var k in object) if (own(object, k) && k.toLowerCase() === str(name).toLowerCase()) return object[k];
  return null;
}

function defaultStyle() {
  return { chartClass: null, styles: styleObject('styles'), axes: { xAxis: styleObject('axis'), yAxis: styleObject('axis') },
    formats: { xAxis: styleObject('format'), yAxis: styleObject('format'), tableFormat: styleObject('format') },
    series: [], zExtent: styleObject('zExtent'), font: styleObject('font'), rowHeights: {}, colWidths: {} };
}

// Never fails: whatever cannot be read keeps its initial value, as the engine's reader does.
function parseStyle(text) {
  var st = defaultStyle(), kinds = { STYLES: 'styles', AXIS: 'axis', FORMAT: 'format', SERIES: 'series', ZEXTENT: 'zExtent', FONT: 'font' };
  readStyleTags(str(text)).forEach(function (tag) {
    var attr = function (wanted) {
      for (var i = 0; i < tag.attrs.length; i++) if (tag.attrs[i][0].toUpperCase() === wanted) return tag.attrs[i][1];
      return null;
    };
    var index = parseDecimal(attr('INDEX')), name = attr('NAME'), kind = own(kinds, tag.name) ? kinds[tag.name] : null, into = null;
    if (index === null || index < 0 || index !== Math.floor(index)) index = -1;
    if (tag.name === 'CHART' && attr('CLASS') !== null) st.chartClass = attr('CLASS');
    else if (kind === 'axis' || kind === 'format') into = named(kind === 'axis' ? st.axes : st.formats, name);
    else if (kind === 'series') into = index >= 0 && index < 1024 ? st.series[index] = st.series[index] || styleObject('series') : null;
    else if (kind) into = kind === 'styles' ? st.styles : st[kind];
    else if (tag.name === 'ROWHEIGHT' || tag.name === 'COLWIDTH') {
      var size = attr('VALUE') === null ? -1 : asLong(attr('VALUE'));
      if (size > 32767) size = 0;
      if (index >= 0 && index <= 32767 && size >= 0) (tag.name === 'ROWHEIGHT' ? st.rowHeights : st.colWidths)[index] = size;
    }
    if (into) tag.attrs.forEach(function (a) { readMember(into, kind, a[0], a[1]); });
  });
  return st;
}

// Colour numbers of a palette that stays apart for the colour-blind, red in the lowest byte.
var PALETTE = [0xB47734, 0x0E7FFF, 0x2CA02C, 0x2827D6, 0xBD6794, 0x4B568C, 0xC277E3, 0x7F7F7F, 0x22BDBC, 0xCFBE17];
function paletteColor(i) { return colorToCss(PALETTE[i % 10]); }
function seriesColor(st, i) {
  var color = st.series[i] && st.series[i].ForeColor;  // 0 and null: no colour of its own
  return color ? colorToCss(color) : paletteColor(i);
}
function markerStyleOf(st, i) {
  var s = st.series[i], m = s ? s.markerStyle : -1;
  return m < 0 ? i % 8 : m;
}

// --- Number formats.

var LOCALES = { en: '.,', de: ',.', fr: ', ', es: ',.', it: ',.', nl: ',.', pt: ',.', sv: ', ', da: ',.', ja: '.,' };
var MONTHS = 'January February March April May June July August September October November December'.split(' ');

function formatDigits(value, minInteger, minFraction, maxFraction, grouping, locale) {
  var digits = Math.abs(value).toFixed(clamp(maxFraction, 0, 100));
  if (/e/.test(digits)) return String(value);
  var point = digits.indexOf('.');
  var whole = point < 0 ? digits : digits.slice(0, point), fraction = point < 0 ? '' : digits.slice(point + 1);
  while (fraction.length > minFraction && fraction.slice(-1) === '0') fraction = fraction.slice(0, -1);
  while (whole.length < minInteger) whole = '0' + whole;
  if (minInteger === 0 && whole === '0' && fraction) whole = '';
  if (grouping) for (var i = whole.length - 3; i > 0; i -= 3) whole = whole.slice(0, i) + locale.charAt(1) + whole.slice(i);
  var out = whole + (fraction ? locale.charAt(0) + fraction : '');
  if (!out) out = '0';
  return (value < 0 && /[^0., \u00A0]/.test(out) ? '-' : '') + out;
}

// The first run of "#0,." is the number, whatever stands around it is kept; "%" multiplies by 100.
function applyPattern(value, pattern, locale) {
  var start = pattern.search(/[#0]/);
  if (start < 0) return pattern;
  var rest = pattern.slice(start).search(/[^#0,.]/), end = rest < 0 ? pattern.length : start + rest;
  var number = pattern.slice(start, end);
  if (pattern.indexOf('%') >= 0) value *= 100;
  var point = number.indexOf('.');
  var integer = point < 0 ? number : number.slice(0, point), fraction = point < 0 ? '' : number.slice(point + 1);
  var minInteger = (integer.match(/0/g) || []).length, minFraction = (fraction.match(/0/g) || []).length;
  var maxFraction = (fraction.match(/[#0]/g) || []).length;
  return pattern.slice(0, start) +
    formatDigits(value, minInteger, minFraction, maxFraction, integer.indexOf(',') >= 0, locale) + pattern.slice(end);
}

function formatDate(raw, style) {
  var m = /^\s*([+-]?\d{1,4})-([+-]?\d{1,2})-([+-]?\d{1,2})(?:\s+(\d{1,2})(?::(\d{1,2})(?::(\d{1,2}))?)?)?/.exec(raw);
  if (!m) return raw;
  var year = +m[1], month = +m[2], day = +m[3], hour = +(m[4] || 0), minute = +(m[5] || 0), second = +(m[6] || 0);
  if (month < 1 || month > 12 || day < 1 || day > 31) return raw;
  var two = function (n) { return (n < 10 ? '0' : '') + n; }, name = MONTHS[month - 1], ds = style & 15, ts = (style >> 4) & 15;
  var date = style === 0 ? ('000' + year).slice(-4) + '-' + two(month) + '-' + two(day)
    : ds === 1 || ds === 4 ? name + ' ' + day + ', ' + year : ds === 2 ? name.slice(0, 3) + ' ' + day + ', ' + year
    : ds === 3 ? month + '/' + day + '/' + two(Math.abs(year % 100)) : '';
  var time = ts < 1 || ts > 4 ? '' : (hour + 11) % 12 + 1 + ':' + two(minute) + (ts === 3 ? '' : ':' + two(second)) + (hour < 12 ? ' AM' : ' PM');
  return date + (date && time ? ' ' : '') + time;
}

// The raw text as the format shows it; a text that is no number (or date) comes back unchanged.
function formatValue(format, raw) {
  raw = String(raw == null ? '' : raw);
  if (!format) return raw;
  var locale = format.UseDefaultLocale || !own(LOCALES, format.Language) ? LOCALES.en : LOCALES[format.Language];
  if (format.Type === 5) return formatDate(raw, format.DateStyle);
  var v = parseDecimal(raw);
  if (v === null) return raw;
  switch (format.Type) {
    case 0: return applyPattern(v, format.Pattern, locale);
    case 1: return applyPattern(v, locale.charAt(0) === '.' ? '$#,##0.00' : '#,##0.00 \u20AC', locale);
    case 2: return applyPattern(v, '#,##0%', locale);
    case 3: return applyPattern(v, '#,##0.###', locale);
    default: return applyPattern(v, '0.##########', locale);
  }
}

// --- Scales.

// Round tick steps (1, 2 or 5 times a power of ten) covering the range in about `count` steps.
function niceTicks(low, high, count) {
  if (!(low <= high)) { low = 0; high = 1; }
  if (high - low < 1e-12) {
    var pad = Math.max(1, Math.abs(high) * 0.1);
    low -= pad; high += pad;
  }
  var raw = (high - low) / Math.max(1, count), power = Math.pow(10, Math.floor(Math.log10(raw))), r = raw / power;
  var step = power * (r <= 1 ? 1 : r <= 2 ? 2 : r <= 5 ? 5 : 10);
  return { low: Math.floor(low / step) * step, high: Math.ceil(high / step) * step, step: step };
}

// Ten significant digits, shortest form, as the engine writes axis numbers.
function numberText(v) {
  if (Math.abs(v) < 1e-12) v = 0;
  var s = v.toPrecision(10);
  if (s.indexOf('e') >= 0) return s.replace(/\.?0+e/, 'e').replace(/e([+-])(\d)$/, 'e$10$2');
  return s.indexOf('.') >= 0 ? s.replace(/\.?0+$/, '') : s;
}

// --- Chart data: the document's rows are categories and its columns series, the other way round when
// transposed; `cats` and `sers` keep each one's index in the document.

function extractData(doc, transposed) {
  var rows = doc.rows.slice(), cols = [], i = 0, d = { transposed: transposed, values: [], valueTitle: doc.dataTitle };
  while (cols.length < colCount(doc)) cols.push(colLabel(doc, i++));
  d.categories = transposed ? cols : rows;
  d.seriesNames = transposed ? rows : cols;
  d.categoryTitle = transposed ? doc.colTitle : doc.rowTitle;
  d.seriesTitle = transposed ? doc.rowTitle : doc.colTitle;
  d.cats = d.categories.map(function (x, k) { return k; });
  d.sers = d.seriesNames.map(function (x, s) { return s; });
  d.sers.forEach(function (s) {
    d.values.push(d.cats.map(function (k) { return parseDecimal(transposed ? cellText(doc, s, k) : cellText(doc, k, s)); }));
  });
  return d;
}
function rowOf(d, s, k) { return d.transposed ? d.sers[s] : d.cats[k]; }
function colOf(d, s, k) { return d.transposed ? d.cats[k] : d.sers[s]; }

function onlySelectedRow(d, row) {
  var names = d.transposed ? 'seriesNames' : 'categories', index = d.transposed ? 'sers' : 'cats';
  if (row < 0 || row >= d[names].length) return d;
  d[names] = [d[names][row]];
  d[index] = [row];
  d.values = d.transposed ? [d.values[row]] : d.values.map(function (v) { return [v[row]]; });
  return d;
}

// --- Drawing: a tree of { tag, attrs, text, children } that the browser part turns into SVG.

function r2(v) { return Math.round(v * 100) / 100; }
function edge(v) { return Math.round(v) + 0.5; }
// Coordinates to a hundredth of a pixel keep the SVG small.
function node(tag, attrs, children) {
  for (var k in attrs) if (typeof attrs[k] === 'number') attrs[k] = r2(attrs[k]);
  return { tag: tag, attrs: attrs || {}, children: children || [] };
}

// Text is measured without a browser, by the default sans font's average advance, so layouts match everywhere.
function Canvas(px, font) {
  this.px = px;
  this.bold = font.FontBold;
  this.nodes = [];
  this.lineHeight = px * 1.25;
}
Canvas.prototype.textWidth = function (t, bold) { return str(t).length * this.px * (bold || this.bold ? 0.66 : 0.6); };
Canvas.prototype.fit = function (t, width, bold) {
  var n = Math.floor(width / this.textWidth('x', bold));
  return str(t).length <= n ? str(t) : n > 3 ? str(t).slice(0, n - 3) + '...' : '';
};
Canvas.prototype.add = function (n) { this.nodes.push(n); return n; };
Canvas.prototype.rect = function (x, y, w, h, fill, extra) {
  return this.add(node('rect', Object.assign({ x: x, y: y, width: Math.max(0, w), height: Math.max(0, h), fill: fill }, extra)));
};
Canvas.prototype.line = function (x1, y1, x2, y2, color) {
  return this.add(node('line', { x1: x1, y1: y1, x2: x2, y2: y2, stroke: color }));
};
// (x, y) is the anchor: ax 0 left, 0.5 centre, 1 right; ay likewise from top to bottom.
Canvas.prototype.text = function (t, x, y, ax, ay, color, bold, angle) {
  if (!str(t)) return;
  var a = { x: x, y: y - this.px * (1.164 * ay - 0.928), fill: color, 'text-anchor': ['start', 'middle', 'end'][ax * 2],
    'pointer-events': 'none' };
  if (bold) a['font-weight'] = 'bold';
  if (angle) a.transform = 'rotate(' + angle + ' ' + r2(x) + ' ' + r2(y) + ')';
  this.add(node('text', a)).text = str(t);
};

function mark(cls, d, s, k, attrs) {
  attrs['class'] = cls;
  attrs['data-row'] = rowOf(d, s, k);
  attrs['data-col'] = colOf(d, s, k);
  return attrs;
}

function shade(color, f) {
  var n = parseInt(color.slice(1), 16);
  var c = function (sh) { return ('0' + Math.round(((n >> sh) & 255) * f).toString(16)).slice(-2); };
  return '#' + c(16) + c(8) + c(0);
}

function drawLegend(cv, fore, names, colors, title, top, right, bottom, maxWidth) {
  if (!names.length) return 0;
  var swatch = cv.lineHeight * 0.7, line = cv.lineHeight;
  var width = cv.textWidth(title, true);
  names.forEach(function (n) { width = Math.max(width, cv.textWidth(n) + swatch + 6); });
  width = Math.min(width + 12, maxWidth);
  var fitting = Math.max(1, Math.floor((bottom - top) / line - (title ? 1 : 0)));
  var shown = Math.min(names.length, fitting), height = line * (shown + (title ? 1 : 0));
  var x = right - width + 6, y = top + Math.max(0, (bottom - top - height) / 2);
  var g = cv.add(node('g', { 'class': 'pv-legend' })), saved = cv.nodes;
  cv.nodes = g.children;
  if (title) { cv.text(cv.fit(title, width - 6, true), x, y, 0, 0, fore, true); y += line; }
  for (var i = 0; i < shown; i++) {
    cv.rect(x, y + (line - swatch) / 2, swatch, swatch, colors[i]);
    cv.text(cv.fit(names[i], width - swatch - 12), x + swatch + 6, y + line / 2, 0, 0.5, fore);
    y += line;
  }
  cv.nodes = saved;
  return width;
}

// model: { chartClass, style (parseStyle), doc, width, height, row, col, rotated, threeD, view, uid }
function renderChart(model) {
  var st = model.style || defaultStyle(), S = st.styles, font = st.font, doc = model.doc || emptyDocument();
  var W = Math.max(1, +model.width || 0), H = Math.max(1, +model.height || 0), px = clamp(font.FontSize, 1, 200) * 96 / 72;
  var cv = new Canvas(px, font), row = model.row == null ? -1 : model.row, col = model.col == null ? -1 : model.col;
  cv.rect(0, 0, W, H, S.BackgroundColor, { 'class': 'pv-background' });
  if (S.BackgroundImage) cv.add(node('image', { href: S.BackgroundImage, width: W, height: H }));
  var d = extractData(doc, !!S.IsTransposed !== !!model.rotated);
  if (S.bShowSelected) d = onlySelectedRow(d, row);
  var cls = String(model.view === 'table' ? 'TABLE' : model.chartClass || st.chartClass || 'BAR CHART').toUpperCase();
  var f = { cv: cv, st: st, S: S, d: d, doc: doc, row: row, col: col, threeD: !!model.threeD, rotated: !!model.rotated,
    uid: model.uid || 0, left: 8, top: 8, right: W - 8, bottom: H - 8, fore: S.ForeColor };
  if (cls === 'TABLE') {
    f.left = f.top = 0; f.right = W; f.bottom = H;
    paintTable(f);
  } else {
    var pie = cls === 'PIE CHART';
    // Stock charts colour rising and falling days, not series; scatter plots take x from the first series.
    if (S.HasLegend && cls !== 'STOCK CHART') {
      var first = cls === 'SCATTER CHART' && d.seriesNames.length > 1 ? 1 : 0;
      var names = (pie ? d.categories : d.seriesNames).slice(first);
      var colors = names.map(function (n, i) { return pie ? paletteColor(i) : seriesColor(st, d.sers[i + first]); });
      f.right -= drawLegend(cv, f.fore, names, colors, pie ? d.categoryTitle : d.seriesTitle, f.top, f.right,
        f.bottom, W * 0.35);
    }
    if (pie) paintPie(f); else paintXy(f, cls.split(' ')[0]);
  }
  if (S.HasBorder) cv.rect(0.5, 0.5, W - 1, H - 1, 'none', { stroke: S.ForegroundColor });
  return node('svg', { 'class': 'pv-svg', width: W, height: H, viewBox: '0 0 ' + W + ' ' + H, style: 'display:block',
    'font-family': font.FontName + ', sans-serif', 'font-size': px, 'font-weight': font.FontBold ? 'bold' : 'normal',
    'font-style': font.FontItalic ? 'italic' : 'normal' }, cv.nodes);
}

// Bar, line, area, stock and scatter charts, laid out as the engine lays them out.
function paintXy(f, kind) {
  var d = f.d, S = f.S, st = f.st, cv = f.cv, fore = f.fore, i, k, s, v;
  var scatter = kind === 'SCATTER', bar = kind === 'BAR', area = kind === 'AREA', stock = kind === 'STOCK';
  var place = S.placeStyle, stacked = (bar || area) && (place === 2 || place === 3), percent = stacked && place === 3;
  var rotated = S.bIsRotated && !scatter && !stock;
  var K = d.categories.length, N = d.seriesNames.length, firstY = scatter && N > 1 ? 1 : 0;
  var xOf = function (k) { return !scatter ? null : N > 1 ? d.values[0][k] : k + 1; };
  var totals = d.cats.map(function (x, k) { return d.values.reduce(function (t, vs) { return t + Math.abs(vs[k] || 0); }, 0); });
  var drawn = function (s, k) { var v = d.values[s][k]; return v === null || !percent ? v : totals[k] > 0 ? v / totals[k] * 100 : null; };
  var lo = Infinity, hi = -Infinity, xlo = Infinity, xhi = -Infinity;
  if (bar || area) lo = hi = 0;
  for (k = 0; k < K; k++) {
    var pos = 0, neg = 0;
    for (s = firstY; s < N; s++) {
      v = drawn(s, k);
      if (v === null) continue;
      if (stacked) { if (v >= 0) pos += v; else neg += v; } else { lo = Math.min(lo, v); hi = Math.max(hi, v); }
    }
    if (stacked) { lo = Math.min(lo, pos, neg); hi = Math.max(hi, pos, neg); }
    var x = xOf(k);
    if (x !== null) { xlo = Math.min(xlo, x); xhi = Math.max(xhi, x); }
  }
  // Lines and points keep clear of the plot's edges.
  var pad;
  if (!(bar || area) && lo <= hi) {
    pad = Math.max(1e-9, (hi - lo) * 0.05);
    if (lo >= 0 && lo - pad < 0) pad = lo;
    lo -= pad; hi += pad;
  }
  if (xlo <= xhi) { pad = Math.max(1e-9, (xhi - xlo) * 0.05); xlo -= pad; xhi += pad; }
  var vAxis = st.axes.yAxis, cAxis = st.axes.xAxis, fixed = vAxis.scaleMax > vAxis.scaleMin;
  if (fixed) { lo = vAxis.scaleMin; hi = vAxis.scaleMax; }
  var ticks = niceTicks(lo, hi, vAxis.labelCount > 0 ? vAxis.labelCount : 5);
  if (fixed) { ticks.low = lo; ticks.high = hi; }
  var xTicks = niceTicks(xlo, xhi, 5);
  var valueLabel = function (v) { return formatValue(st.formats.yAxis, numberText(v)); };
  var categoryLabel = function (k) { return formatValue(st.formats.xAxis, d.categories[k]); };
  var titles = [S.bShowXTitle ? cAxis.Title || (scatter && N > 1 ? d.seriesNames[0] : d.categoryTitle) : '',
    S.bShowYTitle ? vAxis.Title || d.valueTitle : ''];
  var xTitle = titles[rotated ? 1 : 0], yTitle = titles[rotated ? 0 : 1], showX = cAxis.bIsVisible, showY = vAxis.bIsVisible;
  var line = cv.lineHeight, leftLabels = 0, bottomLabels = showX || showY ? line : 0;
  var steps = clamp(Math.round((ticks.high - ticks.low) / ticks.step), 1, 1000);
  if (!rotated && showY) for (i = 0; i <= steps; i++) leftLabels = Math.max(leftLabels, cv.textWidth(valueLabel(ticks.low + i * ticks.step)));
  if (rotated && showX) for (k = 0; k < K; k++) leftLabels = Math.max(leftLabels, cv.textWidth(categoryLabel(k)));
  leftLabels = Math.min(leftLabels, (f.right - f.left) * 0.3);
  var p = { left: f.left + (yTitle ? line : 0) + leftLabels + 6, top: f.top + line / 2, right: f.right - 6,
    bottom: f.bottom - bottomLabels - (xTitle ? line : 0) - 4 };
  if (p.right - p.left < 10 || p.bottom - p.top < 10) return;
  var frac = function (v) { return (v - ticks.low) / (ticks.high - ticks.low); };
  var at = function (cf, v) {
    var w = p.right - p.left, h = p.bottom - p.top;
    return rotated ? [p.left + frac(v) * w, p.top + cf * h] : [p.left + cf * w, p.bottom - frac(v) * h];
  };
  var xFraction = function (x) { return (x - xTicks.low) / (xTicks.high - xTicks.low); };
  cv.rect(p.left, p.top, p.right - p.left, p.bottom - p.top, S.BackColor, { 'class': 'pv-plot' });
  // The selected category: a band behind the data.
  var selectedCat = -1;
  if (!scatter && !S.bShowSelected) for (k = 0; k < K; k++) if (d.cats[k] === (d.transposed ? f.col : f.row)) selectedCat = k;
  if (selectedCat >= 0) {
    var b1 = at(selectedCat / K, ticks.low), b2 = at((selectedCat + 1) / K, ticks.high);
    cv.rect(Math.min(b1[0], b2[0]), Math.min(b1[1], b2[1]), Math.abs(b2[0] - b1[0]), Math.abs(b2[1] - b1[1]),
      S.SelectionBackColor, { 'fill-opacity': 0.12, 'class': 'pv-selection' });
  }
  var grid = S.GridColor, a;
  for (i = 0; i <= steps; i++) {
    a = at(0, v = ticks.low + i * ticks.step);
    if (rotated && S.bIsXGridVisible) cv.line(edge(a[0]), p.top, edge(a[0]), p.bottom, grid);
    if (!rotated && S.bIsYGridVisible) cv.line(p.left, edge(a[1]), p.right, edge(a[1]), grid);
    if (showY) cv.text(valueLabel(v), rotated ? a[0] : p.left - 4, rotated ? p.bottom + 3 : a[1], rotated ? 0.5 : 1, rotated ? 0 : 0.5, fore);
  }
  if (scatter) {
    var xSteps = clamp(Math.round((xTicks.high - xTicks.low) / xTicks.step), 1, 1000);
    for (i = 0; i <= xSteps; i++) {
      var xv = xTicks.low + i * xTicks.step, xp = p.left + xFraction(xv) * (p.right - p.left);
      if (S.bIsXGridVisible) cv.line(edge(xp), p.top, edge(xp), p.bottom, grid);
      if (showX) cv.text(formatValue(st.formats.xAxis, numberText(xv)), xp, p.bottom + 3, 0.5, 0, fore);
    }
  } else if (showX && K > 0) {
    var band = (rotated ? p.bottom - p.top : p.right - p.left) / K, widest = 0;
    for (k = 0; k < K; k++) widest = Math.max(widest, cv.textWidth(categoryLabel(k)));
    var every = rotated ? Math.max(1, Math.ceil(line / band)) : Math.max(1, Math.ceil((widest + 6) / band));
    for (k = 0; k < K; k += every) {
      a = at((k + 0.5) / K, ticks.low);
      cv.text(cv.fit(categoryLabel(k), rotated ? leftLabels : band * every - 2), rotated ? p.left - 4 : a[0],
        rotated ? a[1] : p.bottom + 3, rotated ? 1 : 0.5, rotated ? 0.5 : 0, fore);
      if (S.bIsXGridVisible && !rotated) cv.line(edge(a[0]), p.top, edge(a[0]), p.bottom, grid);
    }
  }
  cv.line(p.left + 0.5, p.top, p.left + 0.5, p.bottom + 0.5, fore);
  cv.line(p.left, p.bottom + 0.5, p.right, p.bottom + 0.5, fore);
  if (yTitle) cv.text(cv.fit(yTitle, p.bottom - p.top), f.left, (p.top + p.bottom) / 2, 0.5, 0, fore, false, -90);
  if (xTitle) cv.text(cv.fit(xTitle, p.right - p.left), (p.left + p.right) / 2, f.bottom, 0.5, 1, fore);

  // The data, clipped a marker's size beyond the plot.
  var thickness = clamp(S.Thickness, 1, 20), msize = clamp(S.markerSize, 2, 40), clipId = 'pv-clip-' + f.uid;
  cv.add(node('clipPath', { id: clipId }, [node('rect', { x: p.left - msize, y: p.top - msize,
    width: p.right - p.left + 2 * msize, height: p.bottom - p.top + 2 * msize })]));
  var out = cv.add(node('g', { 'clip-path': 'url(#' + clipId + ')', 'class': 'pv-data' })).children;
  var put = function (tag, attrs, children) { return out.push(node(tag, attrs, children)); };
  var selectedSeries = function (s) { return d.sers[s] === (d.transposed ? f.row : f.col); };
  var M = function (pt, move) { return (move ? 'M' : 'L') + r2(pt[0]) + ' ' + r2(pt[1]); };
  if (bar) {
    var stacks = [[], []];
    for (s = firstY; s < N; s++) {
      var color = seriesColor(st, d.sers[s]), sel = selectedSeries(s), slots = Math.max(1, N - firstY);
      // Outlines only where bars are wide enough to show them.
      var outline = sel || (rotated ? p.bottom - p.top : p.right - p.left) * 0.7 / K / (stacked ? 1 : slots) >= 4;
      for (k = 0; k < K; k++) {
        if ((v = drawn(s, k)) === null) continue;
        var from = (k + 0.15) / K, to = (k + 0.85) / K, base = 0, stack = stacks[v >= 0 ? 0 : 1];
        if (stacked) {
          base = stack[k] || 0;
          stack[k] = base + v;
        } else {
          from += (s - firstY) * (to - from) / slots;
          to = from + 0.7 / K / slots;
        }
        var p1 = at(from, clamp(base, ticks.low, ticks.high)), p2 = at(to, clamp(base + v, ticks.low, ticks.high));
        var L = Math.round(Math.min(p1[0], p2[0])), T = Math.round(Math.min(p1[1], p2[1]));
        var R = Math.max(L + 1, Math.round(Math.max(p1[0], p2[0]))), B = Math.max(T + 1, Math.round(Math.max(p1[1], p2[1])));
        var attrs = mark('pv-bar', d, s, k, { x: L, y: T, width: R - L, height: B - T, fill: color });
        if (outline) { attrs.stroke = fore; attrs['stroke-opacity'] = sel ? 0.9 : 0.35; attrs['stroke-width'] = sel ? 2 : 1; }
        put('rect', attrs);
      }
    }
  } else if (stock) {
    for (k = 0; k < K; k++) {
      var present = d.values.map(function (vs) { return vs[k]; }).filter(function (v) { return v !== null; });
      if (!present.length) continue;
      var c = (k + 0.5) / K, candle = N >= 4 && present.length >= 4, open = present[0], close = present[present.length - 1];
      var ph = at(c, present.reduce(function (a, b) { return Math.max(a, b); })), pl = at(c, present.reduce(function (a, b) { return Math.min(a, b); }));
      var po = at(c - 0.3 / K, open), pc = at(c + 0.3 / K, close), x0 = r2(po[0]), x1 = r2(pc[0]), xm = r2(ph[0]);
      var body = candle ? (close >= open ? '#218C21' : '#BF1A1A') : seriesColor(st, d.sers[0]);
      var ln = function (xa, ya, xb, yb, color, w) { return node('line', { x1: xa, y1: ya, x2: xb, y2: yb, stroke: color, 'stroke-width': w }); };
      var parts = [ln(xm, ph[1], xm, pl[1], candle ? fore : body, thickness / 2 + 0.5)].concat(candle
        ? [node('rect', { x: x0, y: Math.min(po[1], pc[1]), width: x1 - x0, height: Math.max(1, Math.abs(pc[1] - po[1])), fill: body })]
        : [ln(x0, po[1], xm, po[1], body, 1), ln(xm, pc[1], x1, pc[1], body, 1)]);
      // The day's hit area, as the engine's image map gives it.
      parts.push(node('rect', { x: x0, y: ph[1], width: x1 - x0, height: Math.max(1, pl[1] - ph[1]), fill: 'transparent' }));
      for (s = 0; d.values[s][k] === null;) s++;
      put('g', mark('pv-bar', d, s, k, { fill: body }), parts);
    }
  } else {
    // Lines, areas and scatter points: one polyline per series, broken at gaps.
    var stackBase = [], areas = [], lines = [], points = [];
    for (s = firstY; s < N; s++) {
      var pts = [], bases = [], firstK = -1, path = '', lpath = '', sc = seriesColor(st, d.sers[s]);
      for (k = 0; k < K; k++) {
        var xk = xOf(k);
        if ((v = drawn(s, k)) === null || (scatter && xk === null)) continue;
        var b0 = stacked ? stackBase[k] || 0 : 0, top = b0 + v;
        if (stacked) stackBase[k] = top;
        pts[k] = scatter ? [p.left + xFraction(xk) * (p.right - p.left), p.bottom - frac(top) * (p.bottom - p.top)] : at((k + 0.5) / K, top);
        bases[k] = scatter ? pts[k] : at((k + 0.5) / K, clamp(b0, ticks.low, ticks.high));
        if (firstK < 0) firstK = k;
      }
      for (k = 0; k < K; k++) if (pts[k]) lpath += M(pts[k], !pts[k - 1]);
      if (area && firstK >= 0) {
        for (k = 0; k < K; k++) {
          if (!pts[k] || pts[k - 1]) continue;
          var end = k, j;
          while (pts[end + 1]) end++;
          for (j = k; j <= end; j++) path += M(pts[j], j === k);
          for (j = end; j >= k; j--) path += M(bases[j]);
          path += 'Z';
        }
        areas.push(node('path', mark('pv-area', d, s, firstK, { d: path, fill: sc, 'fill-opacity': stacked ? 0.85 : 0.45 })));
      }
      if (!scatter && lpath) {
        var lw = selectedSeries(s) ? thickness + 2 : thickness;
        lines.push(node('path', { d: lpath, fill: 'none', stroke: sc, 'stroke-width': lw, 'class': 'pv-line' }));
      }
      var style = scatter && !S.bShowMarker ? 3 : markerStyleOf(st, d.sers[s]), filled = style >= 0 && style <= 3;
      var radius = Math.floor(Math.max(4, msize / 2 + 1));
      for (k = 0; k < K; k++) {
        if (!pts[k]) continue;
        // Without a marker the point still takes clicks and tips where the engine's image map has it.
        var shape = S.bShowMarker || scatter ? markerPath(style, pts[k][0], pts[k][1], msize) : '', kids = [];
        if (shape) kids.push(node('path', { d: shape, fill: filled ? sc : 'none', stroke: filled ? 'none' : sc }));
        kids.push(node('circle', { cx: pts[k][0], cy: pts[k][1], r: radius, fill: 'transparent' }));
        points.push(node('g', mark('pv-point', d, s, k, { fill: sc }), kids));
      }
    }
    areas.concat(lines, points).forEach(function (n) { out.push(n); });
  }
  // The 3D look: the data's darker copy a depth behind it, up and to the right for the default depth.
  var z = f.st.zExtent;
  if (f.threeD) out.unshift(depthOf(out, clamp(z.x, -0.75, 0.75) * 60, clamp(z.Y, -0.75, 0.75) * 60));
}

function depthOf(nodes, dx, dy) {
  var copy = function (n) {
    var a = {};
    for (var k in n.attrs) if (own(n.attrs, k) && !/^(class|data-)/.test(k)) a[k] = /^#/.test(n.attrs[k]) ? shade(n.attrs[k], 0.6) : n.attrs[k];
    return node(n.tag, a, n.children.map(copy));
  };
  return node('g', { transform: 'translate(' + r2(dx) + ' ' + r2(dy) + ')', 'pointer-events': 'none' }, nodes.map(copy));
}

// The engine's markers as unit outlines: 0 square, 1 triangle, 2 diamond, 3 circle (filled); 4 cross, 5 and 7 plus, 6 star; 8 none.
var MARKERS = ['M-1 -1L1 -1L1 1L-1 1Z', 'M0 -1L1 1L-1 1Z', 'M0 -1L1 0L0 1L-1 0Z', '', 'M-1 -1L1 1M1 -1L-1 1',
  'M-1 0L1 0M0 -1L0 1', 'M-1 0L1 0M-0.5 -0.866L0.5 0.866M0.5 -0.866L-0.5 0.866', 'M-1 0L1 0M0 -1L0 1'];
function markerPath(style, x, y, size) {
  var r = size / 2;
  if (style === 3) return 'M' + r2(x - r) + ' ' + r2(y) + 'a' + r2(r) + ' ' + r2(r) + ' 0 1 0 ' + r2(size) + ' 0a' + r2(r) + ' ' + r2(r) + ' 0 1 0 ' + r2(-size) + ' 0Z';
  return (MARKERS[style] || '').replace(/(-?[\d.]+) (-?[\d.]+)/g, function (m, a, b) { return r2(x + a * r) + ' ' + r2(y + b * r); });
}

// Pie charts: one series (the selected column, else the first) as slices of its categories.
function paintPie(f) {
  var d = f.d, cv = f.cv, S = f.S;
  if (!d.seriesNames.length) return;
  var series = 0;
  if (!d.transposed) for (var s = 0; s < d.sers.length; s++) if (d.sers[s] === f.col) series = s;
  var values = d.values[series], total = 0, k;
  values.forEach(function (v) { if (v !== null && v > 0) total += v; });
  var title = f.st.axes.xAxis.Title || d.seriesNames[series];
  var line = cv.lineHeight, top = f.top + (title ? line + 4 : 0);
  var cx = (f.left + f.right) / 2, cy = (top + f.bottom) / 2;
  var radius = Math.min(f.right - f.left, f.bottom - top) / 2 - 2;
  if (title) cv.text(cv.fit(title, f.right - f.left), cx, f.top, 0.5, 0, f.fore);
  if (radius < 4 || total <= 0) return;
  var hole = S.PieType === 1 ? radius * 0.5 : 0, angle = -Math.PI / 2;
  // The 3D look: the pie stands on a darker copy of itself.
  var depth = f.threeD ? clamp(Math.abs(f.st.zExtent.Y), 0, 0.75) * radius : 0, slices = [], labels = [];
  if (depth) radius = Math.max(4, radius - depth / 2), cy -= depth / 2;
  for (k = 0; k < d.categories.length; k++) {
    var v = values[k];
    if (v === null || v <= 0) continue;
    var sweep = v / total * 2 * Math.PI, selected = !d.transposed && d.cats[k] === f.row;
    var offset = selected ? radius * 0.08 : 0, mid = angle + sweep / 2;
    var ox = cx + Math.cos(mid) * offset, oy = cy + Math.sin(mid) * offset, color = paletteColor(k);
    slices.push(node('path', mark('pv-slice', d, series, k, { d: slicePath(ox, oy, radius, hole, angle, sweep), fill: color,
      stroke: S.BackgroundColor })));
    if (sweep > 0.35) {
      var r = hole > 0 ? (radius + hole) / 2 : radius * 0.62;
      labels.push([(v / total * 100).toFixed(0) + '%', ox + r * Math.cos(mid), oy + r * Math.sin(mid)]);
    }
    angle += sweep;
  }
  if (depth) cv.add(depthOf(slices, 0, depth));
  slices.forEach(function (n) { cv.add(n); });
  labels.forEach(function (l) { cv.text(l[0], l[1], l[2], 0.5, 0.5, '#FFFFFF'); });
}

// A slice (or a ring's piece) as a path; arcs are split so that a whole circle still draws.
function slicePath(cx, cy, r, hole, start, sweep) {
  var P = function (rr, a) { return r2(cx + rr * Math.cos(a)) + ' ' + r2(cy + rr * Math.sin(a)); };
  var arc = function (rr, a0, a1) {
    var m = (a0 + a1) / 2, A = 'A' + r2(rr) + ' ' + r2(rr) + ' 0 0 ' + (a1 > a0 ? 1 : 0) + ' ';
    return A + P(rr, m) + A + P(rr, a1);
  };
  var end = start + sweep;
  var path = 'M' + P(r, start) + arc(r, start, end);
  path += hole > 0 ? 'L' + P(hole, end) + arc(hole, end, start) : 'L' + r2(cx) + ' ' + r2(cy);
  return path + 'Z';
}

// The table view, with the table styles' sizes, format, negative colour and selection; rotated, rows run across.
function paintTable(f) {
  var S = f.S, st = f.st, cv = f.cv, doc = f.doc, swap = f.rotated, fore = f.fore, header = '#EDEDED', x, y, r, c;
  var R = swap ? colCount(doc) : doc.rows.length, C = swap ? doc.rows.length : colCount(doc);
  var rowName = function (r) { return swap ? colLabel(doc, r) : doc.rows[r]; };
  var colName = function (c) { return swap ? doc.rows[c] : colLabel(doc, c); };
  var lw = S.bshowRowLabels ? Math.max(0, S.RowLabelWidth) : 0, lh = S.bshowColLabels ? Math.max(0, S.ColLabelHeight) : 0;
  var width = function (c) { return Math.max(1, own(st.colWidths, c) ? st.colWidths[c] : S.DefaultColWidth); };
  var height = function (r) { return Math.max(1, own(st.rowHeights, r) ? st.rowHeights[r] : S.DefaultRowHeight); };
  var mode = S.SelectionMode, redNegative = S.negativeForeColor !== 'null';
  var label = function (text, x, y, w, h, centre) {
    cv.rect(x, y, w, h, header);
    cv.text(cv.fit(text, w - 6, centre), centre ? x + w / 2 : x + 3, y + h / 2, centre ? 0.5 : 0, 0.5, fore, centre);
  };
  cv.rect(f.left, f.top, f.right - f.left, f.bottom - f.top, S.BackColor);
  if (lh) {
    for (c = 0, x = f.left + lw; c < C && x < f.right; x += width(c), c++) label(colName(c), x, f.top, width(c), lh, true);
    if (lw) label(swap ? doc.colTitle : doc.rowTitle, f.left, f.top, lw, lh);
  }
  for (r = 0, y = f.top + lh; r < R && y < f.bottom; y += height(r), r++) {
    if (lw) label(rowName(r), f.left, y, lw, height(r));
    for (c = 0, x = f.left + lw; c < C && x < f.right; x += width(c), c++) {
      var dr = swap ? c : r, dc = swap ? r : c, raw = cellText(doc, dr, dc), number = parseDecimal(raw);
      var selected = mode === 1 ? dc === f.col : mode === 2 ? dr === f.row : mode === 3 && dr === f.row && dc === f.col;
      cv.rect(x, y, width(c), height(r), selected ? S.SelectionBackColor : 'transparent', { 'class': 'pv-cell', 'data-row': dr, 'data-col': dc });
      cv.text(cv.fit(formatValue(st.formats.tableFormat, raw), width(c) - 6), number !== null ? x + width(c) - 3 : x + 3,
        y + height(r) / 2, number !== null ? 1 : 0, 0.5,
        selected ? S.SelectionForeColor : redNegative && number < 0 && number !== null ? '#CC0000' : fore);
    }
  }
  var right = f.left + lw, bottom = f.top + lh;
  for (c = 0; c < C && right < f.right; c++) right += width(c);
  for (r = 0; r < R && bottom < f.bottom; r++) bottom += height(r);
  right = Math.min(right, f.right);
  bottom = Math.min(bottom, f.bottom);
  for (c = 0, x = f.left + lw; c <= C && x <= right; x += width(c), c++) cv.line(edge(x), f.top, edge(x), bottom, S.GridColor);
  for (r = 0, y = f.top + lh; r <= R && y <= bottom; y += height(r), r++) cv.line(f.left, edge(y), right, edge(y), S.GridColor);
}

// --- Menus.

var MAX_MENU_ENTRIES = 256;
var BUILTIN_MENU = [['REFRESH', 'Refresh'], ['NEXTROW', 'Next row'], ['PREVROW', 'Previous row'], ['ROTATE', 'Rotate'],
  ['TABLE', 'Show data'], ['THREED', '3D view']];

// The menu document as a tree of { caption, kind (script, builtin, none, separator, menu), script,
// action, items }, read as the menu editor reads it: a tag opens an entry a level deeper, "</>" goes up.
function parseMenu(text) {
  text = str(text);
  var root = { items: [] }, stack = [root], pos = 0, count = 0, started = false;
  for (;;) {
    var lt = text.indexOf('<', pos);
    if (lt < 0) break;
    var gt = text.indexOf('>', lt);
    if (gt < 0) break;
    var tag = text.slice(lt + 1, gt), next = text.indexOf('<', gt);
    if (next < 0) break;
    var body = text.slice(gt + 1, next);
    pos = next;
    if (!started) { started = true; continue; }
    if (tag === '/') { if (stack.length > 1) stack.pop(); else stack.lost = (stack.lost || 0) + 1; continue; }
    if (stack.lost) { stack.lost++; continue; }
    if (++count > MAX_MENU_ENTRIES) break;
    var entry, name = tag.replace(/^\s+/, '').toUpperCase();
    if (name === 'SEPARATOR') entry = { kind: 'separator', caption: '--' };
    else {
      entry = { kind: 'script', caption: unescapeMenu(body), script: '' };
      if (name.indexOf('ITEM') === 0) {
        var type = (/type="([^"]*)"/i.exec(tag) || [])[1] || '', param = (/param="([^"]*)"/i.exec(tag) || [])[1] || '';
        if (type.toLowerCase() === 'script') entry.script = unescapeMenu(param);
        else if (type.toLowerCase() === 'builtin' && param) { entry.kind = 'builtin'; entry.action = param; }
        else entry.kind = 'none';
      }
    }
    var parent = stack[stack.length - 1];
    // An entry followed by deeper ones opens a submenu; its own action is dropped.
    if (!parent.items) { delete parent.script; delete parent.action; parent.kind = 'menu'; parent.items = []; }
    parent.items.push(entry);
    stack.push(entry);
  }
  return root.items;
}

function builtinMenu() {
  return BUILTIN_MENU.map(function (a) { return { kind: 'builtin', action: a[0], caption: a[1] }; });
}

// --- The chart's settings as the page hands them over, and what the actions do to its state.

function parseEvents(text) {
  var events = Object.create(null);
  str(text).split(/\s+/).forEach(function (entry) {
    var f = entry.split('|').map(decodePercent).concat('', '', '', '');
    if (f[0]) events[f[0]] = { name: f[0], script: f[1].trim(), checked: f[2].trim(), url: f[3], target: f[4] };
  });
  return events;
}

// "480", "50%" or "" (the default); a percentage is of the container's size.
function parseSize(text, fallback) {
  var m = /^\s*(\d+(?:\.\d+)?)\s*(%|px)?\s*$/i.exec(str(text)), percent = !!m && m[2] === '%';
  return { value: !m ? fallback : percent ? +m[1] : clamp(Math.round(m[1]), 1, 32767), percent: percent };
}

function parseIndex(text) { return /^\s*\d+\s*$/.test(str(text)) ? +text : -1; }

function eventUrl(url, row, col) {
  return url + (url.indexOf('?') >= 0 ? '&' : '?') + 'row=' + row + '&col=' + col;
}

// The state after an action; the caller redraws. `rows` is the document's row count.
function applyAction(state, name, rows) {
  var s = Object.assign({}, state);
  switch (str(name).toUpperCase()) {
    case 'NEXTROW': if (rows > 0) s.row = s.row < 0 || s.row >= rows ? 0 : (s.row + 1) % rows; break;
    case 'PREVROW': if (rows > 0) s.row = s.row <= 0 || s.row >= rows ? rows - 1 : s.row - 1; break;
    case 'ROTATE': s.rotated = !s.rotated; break;
    case 'TABLE': s.view = s.view === 'table' ? 'chart' : 'table'; break;
    case 'THREED': s.threeD = !s.threeD; break;
    default: return null;
  }
  return s;
}

var internals = {
  decodePercent: decodePercent, parseDecimal: parseDecimal, parseContents: parseContents, readContents: readContents,
  colCount: colCount, cellText: cellText, parseStyle: parseStyle, formatValue: formatValue, niceTicks: niceTicks,
  numberText: numberText, extractData: extractData, renderChart: renderChart, parseMenu: parseMenu,
  builtinMenu: builtinMenu, parseEvents: parseEvents, parseSize: parseSize, parseIndex: parseIndex,
  eventUrl: eventUrl, applyAction: applyAction
};

// --- Browser: a controller per chart element.

var MARKS = '.pv-bar,.pv-slice,.pv-point,.pv-area,.pv-cell', uid = 0, charts = [];

function materialise(n) {
  var e = document.createElementNS('http://www.w3.org/2000/svg', n.tag);
  for (var k in n.attrs) if (own(n.attrs, k)) e.setAttribute(k, String(n.attrs[k]));
  if (n.text != null) e.textContent = n.text;
  n.children.forEach(function (c) { e.appendChild(materialise(c)); });
  return e;
}

function div(cls, css, parent) {
  var e = document.createElement('div');
  e.className = cls;
  e.style.cssText = css;
  if (parent) parent.appendChild(e);
  return e;
}

function Chart(el) {
  var self = this, help = 'position:absolute;display:none;z-index:10;font:12px sans-serif;';
  this.el = el;
  this.id = el.id;
  this.uid = ++uid;
  if (getComputedStyle(el).position === 'static') el.style.position = 'relative';
  this.tip = div('pv-tip', help + 'pointer-events:none;padding:2px 5px;border:1px solid #808080;white-space:pre;color:#000', el);
  this.error = div('pv-error', help + 'left:8px;top:8px;color:#A00000', el);
  this.read();
  this.bind();
  this.redraw();
  // A size in percent follows the container.
  if ((this.width.percent || this.height.percent) && typeof ResizeObserver === 'function') {
    new ResizeObserver(function () {
      var size = self.size();
      if (size.join() !== self.drawn) self.redraw();
    }).observe(el);
  }
}

// Takes everything from the element again and resets the view.
Chart.prototype.read = function () {
  var ds = this.el.dataset, contents = readContents(ds.contents);
  this.style = parseStyle(ds.style);
  this.doc = contents.doc;
  this.fault = contents.error;
  if (this.fault) console.warn('Plotvane: chart "' + this.id + '": the content document could not be read: ' + this.fault);
  this.events = parseEvents(ds.events);
  this.mayScript = decodePercent(ds.mayscript).trim() !== '';
  this.menuText = decodePercent(ds.menu);
  this.useMenu = decodePercent(ds.usemenu).trim() !== '';
  this.hasMenu = decodePercent(ds.hasmenu).trim().toLowerCase() !== 'false';
  this.width = parseSize(ds.width, 400);
  this.height = parseSize(ds.height, 300);
  this.state = { row: this.clamp(parseIndex(ds.row), this.doc.rows.length), col: this.clamp(parseIndex(ds.col), colCount(this.doc)),
    view: 'chart', rotated: false, threeD: !!this.style.styles.bIs3D };
};
Chart.prototype.clamp = function (i, count) { return i >= 0 && i < count ? i : -1; };

// A percentage is left to the page's layout and measured; an auto height gives the default.
Chart.prototype.size = function () {
  var el = this.el, w = this.width, h = this.height;
  el.style.width = w.value + (w.percent ? '%' : 'px');
  el.style.height = h.value + (h.percent ? '%' : 'px');
  return [w.percent ? el.clientWidth || 400 : w.value, h.percent ? el.clientHeight || 300 : h.value];
};

Chart.prototype.redraw = function () {
  var el = this.el, s = this.state, size = this.size(), tree, model = { chartClass: this.style.chartClass, style: this.style,
    doc: this.doc, width: size[0], height: size[1], row: s.row, col: s.col, rotated: s.rotated, threeD: s.threeD, view: s.view, uid: this.uid };
  try {
    tree = renderChart(model);
  } catch (e) {
    console.warn('Plotvane: chart "' + this.id + '" could not be drawn: ' + (e && e.message));
    this.fault = this.fault || 'drawing failed';
    tree = renderChart({ width: size[0], height: size[1], uid: this.uid });
  }
  var svg = materialise(tree), old = el.querySelector('svg.pv-svg');
  if (old) el.replaceChild(svg, old); else el.insertBefore(svg, el.firstChild);
  this.drawn = size.join();
  this.error.textContent = this.fault ? 'The chart data could not be read.' : '';
  this.error.style.display = this.fault ? 'block' : 'none';
  this.tip.style.display = 'none';
  var states = { 'selected-row': s.row < 0 ? '' : s.row, 'selected-col': s.col < 0 ? '' : s.col, view: s.view,
    rotated: s.rotated, '3d': s.threeD, ready: 1 };
  for (var k in states) el.setAttribute('data-pv-' + k, String(states[k]));
};

Chart.prototype.select = function (row, col) {
  var r = this.clamp(row == null ? -1 : +row, this.doc.rows.length), c = this.clamp(col == null ? -1 : +col, colCount(this.doc));
  if (r === this.state.row && c === this.state.col) return;
  this.state.row = r;
  this.state.col = c;
  this.redraw();
  this.fire('OnSelect', r, c);
};

Chart.prototype.action = function (name) {
  var upper = str(name).trim().toUpperCase(), next = applyAction(this.state, upper, this.doc.rows.length);
  if (upper === 'REFRESH') this.read();
  else if (!next) return console.warn('Plotvane: unknown chart action "' + name + '"');
  var moved = next && next.row !== this.state.row;
  if (next) this.state = next;
  this.redraw();
  if (moved) this.fire('OnSelect', next.row, next.col);
};

// The author's handlers: a page function named after the chart and event; a document in a frame.
Chart.prototype.fire = function (name, row, col) {
  var ev = this.events[name], fn = window[this.id + '_' + name];
  if (!ev) return;
  if (ev.script && this.mayScript && typeof fn === 'function') {
    try { fn.call(this.el, row, col, cellText(this.doc, row, col)); } catch (e) { console.error('Plotvane: ' + this.id + '_' + name + ' failed:', e); }
  }
  if (ev.checked && ev.url) window.open(eventUrl(ev.url, row, col), ev.target || '_self');
};

Chart.prototype.bind = function () {
  var self = this, el = this.el, tip = this.tip;
  var markAt = function (ev) {
    var m = ev.target && ev.target.closest ? ev.target.closest(MARKS) : null;
    return m && el.contains(m) && !(self.menu && self.menu.contains(m)) ? [m, +m.getAttribute('data-row'), +m.getAttribute('data-col')] : null;
  };
  var showTip = function (m, ev) {
    var box = el.getBoundingClientRect(), doc = self.doc;
    tip.textContent = str(doc.rows[m[1]]) + ', ' + colLabel(doc, m[2]) + ': ' + cellText(doc, m[1], m[2]);
    tip.style.background = self.style.styles.TagColor;
    tip.style.left = Math.round(ev.clientX - box.left + 12) + 'px';
    tip.style.top = Math.round(ev.clientY - box.top + 12) + 'px';
    tip.style.display = 'block';
  };
  var onDown = function () { return self.style.styles.tipStyle === 1; };
  el.addEventListener('mousemove', function (ev) {
    var m = markAt(ev);
    if (!m) tip.style.display = 'none';
    else if (!onDown() || tip.style.display !== 'none') showTip(m, ev);
  });
  el.addEventListener('mouseleave', function () { tip.style.display = 'none'; });
  el.addEventListener('mousedown', function (ev) {
    var m = markAt(ev);
    if (m && onDown() && ev.button === 0) showTip(m, ev);
  });
  el.addEventListener('click', function (ev) {
    var m = markAt(ev);
    if (!m) return;
    self.select(m[1], m[2]);
    self.fire('OnClick', m[1], m[2]);
  });
  el.addEventListener('contextmenu', function (ev) {
    var items = !self.hasMenu || !self.style.styles.HasPopupMenu ? [] : self.useMenu ? parseMenu(self.menuText) : builtinMenu();
    if (!items.length || (self.menu && self.menu.contains(ev.target))) return;
    ev.preventDefault();
    var box = el.getBoundingClientRect();
    self.openMenu(items, ev.clientX - box.left, ev.clientY - box.top);
  });
};

Chart.prototype.openMenu = function (items, x, y) {
  var self = this, menu;
  this.closeMenu();
  menu = this.menu = buildMenu(items, function (item) {
    self.closeMenu();
    // A script item runs with `this` the chart; its errors are the author's and only logged.
    if (item.kind === 'builtin') self.action(item.action);
    else if (item.kind === 'script' && item.script.trim()) {
      try { new Function(item.script).call(self); } catch (e) { console.error('Plotvane: menu item "' + item.caption + '" failed:', e); }
    }
  });
  menu.style.left = Math.round(x) + 'px';
  menu.style.top = Math.round(y) + 'px';
  menu.style.zIndex = 20;
  this.el.appendChild(menu);
  // Escape closes; Enter, or Space, chooses the item with the focus, which the arrows move.
  this.onKey = function (ev) {
    var list = [].filter.call(menu.querySelectorAll('.pv-menu-item'), function (e) { return e.offsetParent; });
    var i = list.indexOf(document.activeElement), step = { ArrowDown: 1, ArrowUp: -1 }[ev.key];
    if (ev.key === 'Escape') self.closeMenu();
    else if (step && list.length) list[(i + step + list.length) % list.length].focus();
    else if (/^(Enter| )$/.test(ev.key) && i >= 0) list[i].click();
    else return;
    ev.preventDefault();
  };
  this.onOutside = function (ev) { if (!menu.contains(ev.target)) self.closeMenu(); };
  document.addEventListener('keydown', this.onKey, true);
  document.addEventListener('mousedown', this.onOutside, true);
  if (menu.firstChild) menu.firstChild.focus();
};

Chart.prototype.closeMenu = function () {
  if (!this.menu) return;
  document.removeEventListener('keydown', this.onKey, true);
  document.removeEventListener('mousedown', this.onOutside, true);
  this.el.removeChild(this.menu);
  this.menu = null;
};

function buildMenu(items, choose) {
  var menu = div('pv-menu', 'position:absolute;background:#FFF;color:#000;border:1px solid #808080;padding:2px 0;' +
    'min-width:120px;font:12px sans-serif;white-space:nowrap;box-shadow:2px 2px 4px rgba(0,0,0,.3)');
  menu.setAttribute('role', 'menu');
  items.forEach(function (item) {
    if (item.kind === 'separator') {
      return div('pv-menu-separator', 'border-top:1px solid #C0C0C0;margin:3px 0', menu).setAttribute('role', 'separator');
    }
    var e = div('pv-menu-item', 'padding:3px 16px;cursor:default;position:relative', menu), sub = null;
    e.setAttribute('role', 'menuitem');
    e.tabIndex = -1;
    e.appendChild(document.createTextNode(item.caption));
    if (item.kind === 'menu') {
      e.className += ' pv-has-submenu';
      sub = e.appendChild(buildMenu(item.items, choose));
      sub.style.cssText += ';left:100%;top:-3px;display:none';
    }
    var hover = function (on) {
      e.style.background = on ? '#DDE6F5' : '';
      if (sub) sub.style.display = on ? 'block' : 'none';
      if (on) e.focus();
    };
    e.addEventListener('mouseenter', function () { hover(true); });
    e.addEventListener('mouseleave', function () { hover(false); });
    e.addEventListener('click', function (ev) {
      ev.stopPropagation();
      if (!sub) choose(item);
      else if (!sub.contains(ev.target)) hover(sub.style.display === 'none');
    });
  });
  return menu;
}

function setUp(el) {
  for (var i = 0; i < charts.length; i++) if (charts[i].el === el) return charts[i];
  try {
    charts.push(new Chart(el));
    return charts[charts.length - 1];
  } catch (e) {
    console.warn('Plotvane: chart "' + el.id + '" could not be set up: ' + (e && e.message));
    return null;
  }
}

var api = {
  init: function () { Array.prototype.forEach.call(document.querySelectorAll('.pv-chart'), setUp); },
  get: function (id) {
    for (var i = 0; i < charts.length; i++) if (charts[i].id === str(id)) return charts[i];
    var el = document.getElementById(str(id));
    return el && el.classList.contains('pv-chart') ? setUp(el) : null;
  },
  buttonClicked: function (button) {
    var id = decodePercent(button.getAttribute('data-chart')), chart = api.get(id);
    if (chart) chart.action(decodePercent(button.getAttribute('data-action')));
    else console.warn('Plotvane: the button "' + button.id + '" names no chart on this page: "' + id + '"');
  }
};

if (typeof module === 'object' && module.exports) {
  module.exports = internals;
} else if (typeof window !== 'undefined') {
  // Every chart brings its own script tag: the first copy loaded serves them all.
  var plotvane = window.Plotvane && window.Plotvane.init ? window.Plotvane : (window.Plotvane = api);
  plotvane.init();
  document.addEventListener('DOMContentLoaded', function () { plotvane.init(); });
}
})();
