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
// An "&" of no escape stands for itself in a content document; numeric references carry the
// characters the page's code page lacks...
function unescapeContent(text) {
  return text.replace(/&(apos|quot|amp|lt|gt|tab);|&#(?:([0-9]{1,8})|[xX]([0-9a-fA-F]{1,8}));/g, function (m, n, dec, hex) {
    if (n) return CONTENT_ESCAPES[n];
    var code = dec ? parseInt(dec, 10) : parseInt(hex, 16);
    return code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? String.fromCodePoint(code) : m;
  });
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
    'c GridColor #D0D0D0|c TagColor #FFFFE1|c hmMinColor #FFFFFF|c hmMaxColor #C00000|c SelectionBackColor #000080|c SelectionForeColor #FFFFFF|' +
    'b IsTransposed false|b HasBorder false|b HasLegend true|b HasPopupMenu true|b bIsXGridVisible false|' +
    'b bIsYGridVisible true|i scrollOrigin 0|i scrollExtent -1|i scrollDelta 1|i scrollLayout 0|l tipStyle 0|' +
    'b bShowSelected false|i PieStyle 0|i PieType 0|b bIsRotated false|b bIs3D false|' +
    'l Reverse 0|l LabelStyle 0|l paintStyle 0|l curveStyle 0|b bIsZGridVisible false|b bShowZLabels false|b EqualCols true|' +
    'b doAutoResize true|b EqualRows true|i FixedRows 0|i FixedCols 0|i VScrollbarPolicy 0|i HScrollbarPolicy 0|' +
    'b MultipleSelection false|b ExtendedSelection false|i OnRowClick 0|i OnColClick 0|b bmoveableRows false|' +
    'b bmoveableCols false|b bresizableRows false|b bresizableCols false|' +
    'b bShowXTitle true|b bShowYTitle true|l placeStyle 0|b bShowMarker true|i markerSize 6|i Thickness 2|' +
    'l SelectionMode 3|i DefaultRowHeight 20|i RowLabelWidth 80|b bshowRowLabels true|i DefaultColWidth 60|' +
    'i ColLabelHeight 20|b bshowColLabels true|t negativeForeColor null|t BackgroundImage ',
  axis: 'b bIsVisible true|t Title |l axisType 0|l scaleType 0|d base 10|b bIsAbsolute false|d scaleMin 0|d scaleMax 0|i labelCount 0|' +
    'b bMultiLineLabel false',
  series: 'n ForeColor null|l shapeStyle -1|l markerStyle -1|b bSecondYAxis false|b bForceBreak false',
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

// Numeric references carry line breaks, tabs and characters the page's code page lacks.
function unescapeAttribute(text) {
  return text.replace(/&(quot|lt|gt|amp|#(\d+)|#[xX]([0-9a-fA-F]+));/g, function (m, name, dec, hex) {
    var code = dec ? +dec : hex ? parseInt(hex, 16) : -1;
    if (code < 0) return { quot: '"', lt: '<', gt: '>', amp: '&' }[name];
    return code > 0 && code <= 0x10FFFF ? String.fromCodePoint(code) : m;
  });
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
  return { chartClass: null, styles: styleObject('styles'),
    axes: { xAxis: styleObject('axis'), yAxis: styleObject('axis'), yAxis2: styleObject('axis') },
    formats: { xAxis: styleObject('format'), yAxis: styleObject('format'), yAxis2: styleObject('format'), tableFormat: styleObject('format') },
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

// Colour numbers, red in the lowest byte: Okabe and Ito's eight, then Tol's wine and indigo, which stay
// apart under the common colour blindnesses (tests/install/runtime/palette.test.js measures it).
var PALETTE = [0xB27200, 0x009FE6, 0x739E00, 0x005ED5, 0xA779CC, 0xE9B456, 0x42E4F0, 0x000000, 0x552288, 0x882233];
// Past the ten, rounds of darker (odd) and lighter (even) variants, as the engine's SeriesPalette makes them,
// so that none of the 1024 series a chart holds repeats a colour; a pie's later slices start over.
var paletteTable = null;
function paletteNumber(i) {
  if (!paletteTable) {
    paletteTable = [];
    var used = {};
    for (var n = 0; n < 1024; n++) {
      var base = PALETTE[n % 10], round = Math.floor(n / 10), color = base;
      if (round) {
        var level = (round + 1) >> 1, darker = round % 2 === 1, amount = level === 1 ? (darker ? 136 : 144) : level * 109 % 176 + 40;
        var dim = Math.max(base & 255, (base >> 8) & 255, base >> 16) < 64;
        color = 0;
        for (var shift = 0; shift < 24; shift += 8) {
          var v = (base >> shift) & 255;
          color |= (darker && !dim ? v - ((v * amount) >> 8) : v + (((255 - v) * (darker ? amount >> 1 : amount)) >> 8)) << shift;
        }
      }
      while (used[color]) color = (color + 0x010101) & 0xFFFFFF;
      used[color] = true;
      paletteTable.push(color);
    }
  }
  return paletteTable[(i % 1024 + 1024) % 1024];
}
function paletteColor(i) { return colorToCss(paletteNumber(i)); }
function seriesColor(st, i) {
  var color = st.series[i] && st.series[i].ForeColor;  // 0 and null: no colour of its own
  return color ? colorToCss(color) : paletteColor(i);
}
function markerStyleOf(st, i) {
  var s = st.series[i], m = s ? s.markerStyle : -1;
  return m < 0 ? i % 8 : m;
}

// --- Number formats: the browser's Intl, making the choices the engine makes with the same locale
// data (ICU), so that a value reads the same in the page and in the engine's pictures.

// Each currency's code followed by the countries that pay in it.
var CURRENCIES = 'AEDAE AFNAF ALLAL AMDAM ANGCWSX AOAAO ARSAR AUDAUCCCXHMKINFNRTV AWGAW AZNAZ BAMBA BBDBB BDTBD BGNBG BHDBH BIFBI BMDBM BNDBN BOBBO BRLBR BSDBS BTNBT BWPBW BYNBY BZDBZ CADCA CDFCD CHFCHLI CLPCL CNYCN COPCO CRCCR CUPCU CVECV CZKCZ DJFDJ DKKDKFOGL DOPDO DZDDZ EGPEG ERNER ETBET EURADATAXBEBLCYDEEAEEESFIFRGFGPGRHRICIEITLTLULVMCMEMFMQMTNLPMPTRESISKSMTFVAXKYT FJDFJ FKPFK GBPGBGGGSIMJE GELGE GHSGH GIPGI GMDGM GNFGN GTQGT GYDGY HKDHK HNLHN HTGHT HUFHU IDRID ILSILPS INRIN IQDIQ IRRIR ISKIS JMDJM JODJO JPYJP KESKE KGSKG KHRKH KMFKM KPWKP KRWKR KWDKW KYDKY KZTKZ LAKLA LBPLB LKRLK LRDLR LYDLY MADEHMA MDLMD MGAMG MKDMK MMKMM MNTMN MOPMO MRUMR MURMU MVRMV MWKMW MXNMX MYRMY MZNMZ NADNA NGNNG NIONI NOKBVNOSJ NPRNP NZDCKNUNZPNTK OMROM PABPA PENPE PGKPG PHPPH PKRPK PLNPL PYGPY QARQA RONRO RSDRS RUBRU RWFRW SARSA SBDSB SCRSC SDGSD SEKSE SGDSG SHPSH SLESL SOSSO SRDSR SSPSS STNST SYPSY SZLSZ THBTH TJSTJ TMTTM TNDTN TOPTO TRYTR TTDTT TWDTW TZSTZ UAHUA UGXUG USDASBQDGECFMGUIOMHMPPRPWSVTCTLUMUSVGVIZW UYUUY UZSUZ VESVE VNDVN VUVVU WSTWS XAFCFCGCMGAGQTD XCDAGAIDMGDKNLCMSVC XOFBFBJCIGWMLNESNTG XPFNCPFWF XXXAQ YERYE ZARLSZA ZMWZM';
var DATE_STYLES = [undefined, 'long', 'medium', 'short', 'full'];
var madeFormats = {};

// The locale of a format: undefined (the browser's own) for the current locale.
function localeOf(format) {
  if (format.UseDefaultLocale || !format.Language) return format.UseDefaultLocale ? undefined : 'en-US';
  var tag = [format.Language, format.Country, format.Variant].filter(function (p) { return p; }).join('-');
  try { return Intl.getCanonicalLocales(tag)[0]; } catch (e) { return 'en-US'; }
}

// The currency a locale pays in: its country's, else that of the country its language most likely means.
function currencyOf(locale) {
  var region = '';
  try { region = new Intl.Locale(new Intl.NumberFormat(locale).resolvedOptions().locale).maximize().region || ''; } catch (e) { }
  var found = region ? new RegExp('([A-Z]{3})(?:[A-Z]{2}|\\d{3})*?' + region + '(?:[A-Z]{2}|\\d{3})* ').exec(CURRENCIES + ' ') : null;
  return found ? found[1] : '';
}

// The first run of "#0,." is the number, whatever stands around it is kept; null for a pattern without a digit.
function patternLayout(pattern) {
  var start = pattern.search(/[#0]/);
  if (start < 0) return null;
  var rest = pattern.slice(start).search(/[^#0,.]/), end = rest < 0 ? pattern.length : start + rest;
  var number = pattern.slice(start, end), point = number.indexOf('.');
  var integer = point < 0 ? number : number.slice(0, point), fraction = point < 0 ? '' : number.slice(point + 1);
  var minFraction = (fraction.match(/0/g) || []).length;
  return { kind: 'decimal', minInteger: Math.max(1, (integer.match(/0/g) || []).length), minFraction: minFraction,
    maxFraction: minFraction + (fraction.match(/#/g) || []).length, grouping: integer.indexOf(',') >= 0,
    prefix: pattern.slice(0, start), suffix: pattern.slice(end) };
}

function layoutOf(type) {
  var layout = { kind: 'decimal', minInteger: 1, minFraction: 0, maxFraction: 3, grouping: true, prefix: '', suffix: '' };
  if (type === 1) layout.kind = 'currency';
  else if (type === 2) layout.kind = 'percent', layout.maxFraction = 0;
  else if (type !== 3) layout.maxFraction = 10, layout.grouping = false;
  return layout;
}

// An Intl formatter, made once: halves away from zero and no sign on a zero, as the engine writes them.
function formatterOf(kind, locale, options) {
  var key = kind + '|' + locale + '|' + JSON.stringify(options);
  if (!own(madeFormats, key)) {
    var made;
    try { made = new Intl[kind](locale, options); } catch (e) {
      delete options.signDisplay;  // browsers from before it was offered
      made = new Intl[kind](locale, options);
    }
    madeFormats[key] = made;
  }
  return madeFormats[key];
}

function formatPlain(value, layout, currency, locale) {
  var o = { signDisplay: 'negative' };
  if (layout.kind === 'currency' && currency) {
    o.style = 'currency', o.currency = currency;
  } else {
    if (layout.kind === 'percent') o.style = 'percent';
    o.minimumIntegerDigits = clamp(layout.minInteger, 1, 21);
    o.maximumFractionDigits = clamp(layout.maxFraction, 0, 20);
    o.minimumFractionDigits = clamp(layout.minFraction, 0, o.maximumFractionDigits);
    if (!layout.grouping) o.useGrouping = false;
  }
  return formatterOf('NumberFormat', locale, o).format(value);
}

function formatNumber(value, layout, locale) {
  var currency = layout.kind === 'currency' ? currencyOf(locale) : '';
  if (layout.kind === 'currency' && !currency) layout = Object.assign({}, layout, { kind: 'decimal', minFraction: 2, maxFraction: 2 });
  var text = formatPlain(value, layout, currency, locale);
  if (!layout.prefix && !layout.suffix) return text;
  // The sign stays in front of the pattern's own text: "-$5", not "$-5".
  var magnitude = formatPlain(Math.abs(value), layout, currency, locale), sign = '';
  if (text.length >= magnitude.length && text.slice(text.length - magnitude.length) === magnitude)
    sign = text.slice(0, text.length - magnitude.length), text = magnitude;
  return sign + layout.prefix + text + layout.suffix;
}

// "YYYY-MM-DD", optionally " HH:MM" or " HH:MM:SS" (or "T" for the blank), as milliseconds in universal time.
function parseDateTime(raw) {
  var m = /^[ \t]*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?/.exec(raw);
  if (!m) return null;
  var y = +m[1], mo = +m[2], d = +m[3], h = +(m[4] || 0), mi = +(m[5] || 0), s = +(m[6] || 0);
  var leap = (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
  if (mo < 1 || mo > 12 || d < 1 || d > [31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][mo - 1]) return null;
  if (h > 23 || mi > 59 || s > 59) return null;
  var when = new Date(0);
  when.setUTCFullYear(y, mo - 1, d);
  when.setUTCHours(h, mi, s, 0);
  return when;
}

// A date pattern's letters: y M d E H h m s a, runs of one kind as in "yyyy-MM-dd"; text in quotes
// stands for itself. Null when it has any other letter; a pattern of no letter (a number's, such as
// "#,##0.##") gives the date as "yyyy-MM-dd".
function formatDatePattern(when, pattern, locale) {
  if (!/[A-Za-z]/.test(pattern.replace(/'[^']*'?/g, ''))) pattern = 'yyyy-MM-dd';
  var out = '', at = 0, utc = { timeZone: 'UTC' };
  var digits = function (n, width) { return formatterOf('NumberFormat', locale, { useGrouping: false, minimumIntegerDigits: clamp(width, 1, 21) }).format(n); };
  var part = function (options, type) {
    var parts = formatterOf('DateTimeFormat', locale, Object.assign({}, utc, options)).formatToParts(when);
    for (var i = 0; i < parts.length; i++) if (parts[i].type === type) return parts[i].value;
    return '';
  };
  while (at < pattern.length) {
    var c = pattern.charAt(at), n = 1;
    if (c === "'") {
      var close = pattern.indexOf("'", at + 1);
      if (close < 0) close = pattern.length;
      out += close === at + 1 ? "'" : pattern.slice(at + 1, close);
      at = close + 1;
      continue;
    }
    while (pattern.charAt(at + n) === c) n++;
    at += n;
    var h = when.getUTCHours();
    switch (c) {
      case 'y': out += n === 2 ? digits(when.getUTCFullYear() % 100, 2) : digits(when.getUTCFullYear(), n); break;
      case 'M':
        if (n < 3) { out += digits(when.getUTCMonth() + 1, n); break; }
        // The month's name as a date uses it (next to a day); a locale that names months by their
        // number and a word ("3月") gives it whole only on its own.
        var width = n === 3 ? 'short' : n === 4 ? 'long' : 'narrow', name = part({ month: width, day: 'numeric' }, 'month');
        out += /^\d+$/.test(name) ? formatterOf('DateTimeFormat', locale, { month: width, timeZone: 'UTC' }).format(when) : name;
        break;
      case 'd': out += digits(when.getUTCDate(), n); break;
      case 'E': out += part({ weekday: n === 4 ? 'long' : n === 5 ? 'narrow' : 'short', month: 'numeric', day: 'numeric' }, 'weekday'); break;
      case 'H': out += digits(h, n); break;
      case 'h': out += digits((h + 11) % 12 + 1, n); break;
      case 'm': out += digits(when.getUTCMinutes(), n); break;
      case 's': out += digits(when.getUTCSeconds(), n); break;
      case 'a': out += part({ hour: 'numeric', hour12: true }, 'dayPeriod'); break;
      default:
        if (/[A-Za-z]/.test(c)) return null;
        out += new Array(n + 1).join(c);
    }
  }
  return out;
}

function formatDate(raw, format, locale) {
  var when = parseDateTime(raw), style = format.DateStyle | 0;
  if (!when) return raw;
  if (style === 0) {
    var text = formatDatePattern(when, String(format.Pattern), locale);
    return text === null ? raw : text;
  }
  var date = DATE_STYLES[style & 15], time = DATE_STYLES[(style >> 4) & 15];
  if (!date && !time) date = 'short';
  return formatterOf('DateTimeFormat', locale, { dateStyle: date, timeStyle: time, timeZone: 'UTC' }).format(when);
}

// The raw text as the format shows it; a text that is no number (or date) comes back unchanged.
// An axis label (`label`) in the Default format groups its thousands from 10,000 on.
function formatValue(format, raw, label) {
  raw = String(raw == null ? '' : raw);
  if (!format) return raw;
  var locale = localeOf(format);
  try {
    if (format.Type === 5) return formatDate(raw, format, locale);
    var v = parseDecimal(raw);
    if (v === null) return raw;
    var layout = layoutOf(format.Type);
    if (format.Type === 0) {
      layout = patternLayout(String(format.Pattern));
      if (!layout) return String(format.Pattern);
      if (String(format.Pattern).indexOf('%') >= 0) v *= 100;
    } else if (format.Type === 4 && label) {
      layout.grouping = Math.abs(v) >= 10000;
    }
    return formatNumber(v, layout, locale);
  } catch (e) {
    return raw;  // a browser without Intl
  }
}

// --- Scales.

// The smallest round step (1, 2 or 5 times a power of ten) that covers the range in at most two
// steps more than asked for: the axis then ends at the first round value past the data.
function niceTicks(low, high, count) {
  if (!(low <= high)) { low = 0; high = 1; }
  // A range too narrow to tell its ends apart (one value) gets room around it.
  if (high - low < 1e-9 * Math.max(1, Math.abs(high))) {
    var pad = Math.max(1, Math.abs(high) * 0.1);
    low -= pad; high += pad;
  }
  count = Math.max(1, count);
  var power = Math.pow(10, Math.floor(Math.log10((high - low) / count))), step, lo, hi;
  for (var i = 0; i < 30; i++) {
    step = [1, 2, 5][i % 3] * power * Math.pow(10, Math.floor(i / 3));
    lo = Math.floor(low / step) * step; hi = Math.ceil(high / step) * step;
    if ((hi - lo) / step <= count + 2 + 1e-9) break;
  }
  return { low: lo, high: hi, step: step };
}
function luminance(color) {
  var n = parseInt(color.slice(1), 16);
  return (0.2126 * (n >> 16 & 255) + 0.7152 * (n >> 8 & 255) + 0.0722 * (n & 255)) / 255;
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
  // A series without a name still needs one a reader can tell apart.
  d.seriesNames = (transposed ? rows : cols).map(function (n, s) { return n === '' ? 'Series ' + (s + 1) : n; });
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

// The first category a scrolled chart shows: the origin, moved back so that the window of `extent` categories
// stays full where the data allows.
function scrollStart(origin, extent, count) { return clamp(origin | 0, 0, Math.max(0, count - extent)); }
// Only the window of `extent` categories from scrollStart; all of them when `extent` is 0 or less (scrolling off).
function scrollWindow(d, origin, extent) {
  var count = d.categories.length;
  if (!(extent > 0) || !count) return d;
  var a = scrollStart(origin, extent, count), b = Math.min(count, a + extent);
  d.categories = d.categories.slice(a, b);
  d.cats = d.cats.slice(a, b);
  d.values = d.values.map(function (v) { return v.slice(a, b); });
  return d;
}

// --- Dark: the reader's preference, followed where the page chose no chart colour (pictures stay light).

var DARK = { BackgroundColor: '#181818', ForegroundColor: '#E0E0E0', BackColor: '#181818', ForeColor: '#E0E0E0',
  GridColor: '#444444', TagColor: '#383838', SelectionBackColor: '#3D6BE0' };
// The drawing's own greys (table labels, fixed cells, scroll bars), negatives' and falling days' reds.
var GREYS = { '#EDEDED': '#303030', '#F7F7F7': '#242424', '#F0F0F0': '#282828', '#B8B8B8': '#5C5C5C', '#CC0000': '#FF7070',
  '#BF1A1A': '#E05050' };
// Null when the page set a chart colour, a series' colour or a background image.
function darkStyles(st) {
  var S = st.styles, m = schema('styles');
  for (var k in m) if (m[k].type === 'c' && S[m[k].name] !== m[k].initial) return null;
  return S.BackgroundImage || st.series.some(function (s) { return s && s.ForeColor; }) ? null : Object.assign({}, S, DARK);
}
// A colour darker than 0.4 goes towards white to 0.7 less its own lightness: the darker, the lighter, keeping dark
// colours apart. Each then stands out 3:1 or more on the dark ground.
function onDark(color) {
  var l = luminance(color), f = 1;
  while (luminance(shade(color, f)) < Math.max(0.4, 0.7 - l)) f += 0.05;
  return shade(color, f);
}
// Drawn in the dark styles with paletteColor's colours lifted.
function inDark(model, st, S) {
  var light = paletteColor, tree;
  paletteColor = function (i) { return onDark(light(i)); };
  try { tree = renderChart(Object.assign({}, model, { dark: false, style: Object.assign({}, st, { styles: S }) })); }
  finally { paletteColor = light; }
  (function walk(n) {
    for (var k in n.attrs) if (own(GREYS, n.attrs[k])) n.attrs[k] = GREYS[n.attrs[k]];
    n.children.forEach(walk);
  })(tree);
  return tree;
}

// --- Drawing: a tree of { tag, attrs, text, children } that the browser part turns into SVG.

function r2(v) { return Math.round(v * 100) / 100; }
function edge(v) { return Math.round(v) + 0.5; }
function pt(q) { return r2(q[0]) + ' ' + r2(q[1]); }
function poly(pts) { return 'M' + pts.map(pt).join('L') + 'Z'; }
// What only shows, passing the pointer on to the marks beneath.
function deco(tag, attrs, children) { attrs['pointer-events'] = 'none'; return node(tag, attrs, children); }
// Coordinates to a hundredth of a pixel keep the SVG small.
function node(tag, attrs, children) {
  for (var k in attrs) if (typeof attrs[k] === 'number') attrs[k] = r2(attrs[k]);
  return { tag: tag, attrs: attrs || {}, children: children || [] };
}

// Text is measured without a browser, by the default sans font's average advance, so layouts match everywhere.
function Canvas(px, font, uid) {
  this.px = px;
  this.bold = font.FontBold;
  this.nodes = [];
  this.lineHeight = px * 1.25;
  this.uid = uid;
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
// (x, y) is the anchor: ax 0 left, 0.5 centre, 1 right; ay likewise from top to bottom. A text shortened
// from `full` keeps it as its title, which the browser shows on hovering.
Canvas.prototype.text = function (t, x, y, ax, ay, color, bold, angle, full) {
  if (!str(t)) return;
  var a = { x: x, y: y - this.px * (1.164 * ay - 0.928), fill: color, 'text-anchor': ['start', 'middle', 'end'][ax * 2],
    'pointer-events': 'none' };
  if (bold) a['font-weight'] = 'bold';
  if (angle) a.transform = 'rotate(' + angle + ' ' + r2(x) + ' ' + r2(y) + ')';
  var n = this.add(node('text', a));
  n.text = str(t);
  if (full == null || str(full) === n.text) return;
  delete a['pointer-events'];
  n.children.push(node('title'));
  n.children[0].text = str(full);
};
Canvas.prototype.label = function (t, width, x, y, ax, ay, color, bold, angle) {
  this.text(this.fit(t, width, bold), x, y, ax, ay, color, bold, angle, t);
};
// The fill of a paint style: the colour, or a gradient from it ("Shade") or to it ("Light") across a bar ('x'
// or 'y') or out from a pie's centre (`pie`: cx, cy, r), kept once in the chart's <defs> under the chart's uid.
Canvas.prototype.paint = function (color, style, dir, pie) {
  if (style !== 2 && style !== 3) return color;
  var id = 'pv-' + this.uid + '-' + dir + style + color.slice(1), defs = this.defs = this.defs || node('defs');
  if (!defs.children.some(function (g) { return g.attrs.id === id; })) {
    defs.children.push(node(pie ? 'radialGradient' : 'linearGradient', pie ? { id: id, gradientUnits: 'userSpaceOnUse', cx: pie[0],
      cy: pie[1], r: pie[2] } : { id: id, x2: +(dir === 'x'), y2: +(dir === 'y') }, (style === 2 ? [color, shade(color, 0.55)]
      : [shade(color, 1.7), color]).map(function (c, i) { return node('stop', { offset: i, 'stop-color': c }); })));
  }
  return 'url(#' + id + ')';
};

function mark(cls, d, s, k, attrs) {
  attrs['class'] = cls;
  attrs['data-row'] = rowOf(d, s, k);
  attrs['data-col'] = colOf(d, s, k);
  return attrs;
}

// The tint under a filled curve, opaque: a quarter of the colour over the plot's background.
function curveTint(color, back) {
  var a = parseInt(color.slice(1), 16), b = parseInt(back.slice(1), 16);
  return '#' + [16, 8, 0].map(function (sh) { var u = (a >> sh) & 255; return hex2(Math.round(u + (((b >> sh) & 255) - u) * 0.75)); }).join('');
}

// Darker below 1, towards white above it.
function shade(color, f) {
  var n = parseInt(color.slice(1), 16);
  return '#' + [16, 8, 0].map(function (sh) {
    var v = (n >> sh) & 255;
    return hex2(Math.round(f > 1 ? v + (255 - v) * Math.min(1, f - 1) : v * f));
  }).join('');
}

// The colour a gradient of Canvas.paint starts from.
function solid(fill) {
  var m = /^url\(#pv-\d+-\w\d(\w{6})\)$/.exec(fill);
  return m ? '#' + m[1] : fill;
}

// Moves the items' `y` apart, in order, by at least `gap`, within lo..hi while there is room.
function spread(items, gap, lo, hi) {
  items.sort(function (a, b) { return a.y - b.y; });
  var i, n = items.length;
  for (i = 0; i < n; i++) items[i].y = Math.max(items[i].y, i ? items[i - 1].y + gap : lo);
  for (i = n - 1; i >= 0; i--) items[i].y = Math.min(items[i].y, i < n - 1 ? items[i + 1].y - gap : hi);
  return items;
}

// A label on one line, or two broken at a space, each within `width`; null when it does not fit so.
function wrap2(cv, t, width) {
  if (cv.textWidth(t) <= width) return [t];
  if (cv.textWidth(t) > 2 * width + cv.textWidth(' ')) return null;
  for (var i = t.indexOf(' '); i >= 0; i = t.indexOf(' ', i + 1)) {
    var a = t.slice(0, i), b = t.slice(i + 1);
    if (cv.textWidth(a) <= width && cv.textWidth(b) <= width) return [a, b];
  }
  return null;
}

// A label broken at spaces into lines that each fit `width` where its words allow, at most `most` (the last
// takes what is left).
function wrapLines(cv, t, width, most) {
  var words = t.split(' '), out = [], cur = words[0];
  for (var i = 1; i < words.length; i++) {
    if (cv.textWidth(cur + ' ' + words[i]) > width && out.length + 1 < most) { out.push(cur); cur = words[i]; }
    else cur += ' ' + words[i];
  }
  out.push(cur);
  return out;
}

// A path through points, straight or a monotone cubic (Fritsch and Carlson's tangents, which never overshoot
// a point) worked out where coordinate `c` is the category's; `cont` carries on the path drawn so far.
function linePath(pts, smooth, c, cont) {
  var n = pts.length, out = (cont ? 'L' : 'M') + pt(pts[0]), v = 1 - c, h = [], dl = [], m = [], i;
  if (!smooth || n < 3) {
    for (i = 1; i < n; i++) out += 'L' + pt(pts[i]);
    return out;
  }
  for (i = 0; i < n - 1; i++) {
    h[i] = pts[i + 1][c] - pts[i][c];
    dl[i] = h[i] ? (pts[i + 1][v] - pts[i][v]) / h[i] : 0;
  }
  for (i = 0; i < n; i++) m[i] = !i ? dl[0] : i === n - 1 ? dl[i - 1] : dl[i - 1] * dl[i] <= 0 ? 0 : (dl[i - 1] + dl[i]) / 2;
  for (i = 0; i < n - 1; i++) {
    if (!dl[i]) { m[i] = m[i + 1] = 0; continue; }
    var a = m[i] / dl[i], b = m[i + 1] / dl[i], t = a * a + b * b;
    if (t > 9) { t = 3 / Math.sqrt(t); m[i] = t * a * dl[i]; m[i + 1] = t * b * dl[i]; }
  }
  var ctl = function (j, third) { var q = []; q[c] = pts[j][c] + third; q[v] = pts[j][v] + m[j] * third; return pt(q) + ' '; };
  for (i = 0; i < n - 1; i++) out += 'C' + ctl(i, h[i] / 3) + ctl(i + 1, -h[i] / 3) + pt(pts[i + 1]);
  return out;
}

// An axis' scale over the values it shows: the fraction of the axis a value sits at (NaN where a logarithmic
// axis cannot show it), its grid's values and its labelled ones. `pad` keeps points off the ends (2: not below
// a zero the data stays above); between a logarithmic axis' powers, labels `need` pixels apart must fit `length`.
function makeScale(axis, vals, pad, length, need) {
  var lo = Infinity, hi = -Infinity, least = Infinity, grid = [], labels = [], i, v;
  // The axis' own minimum and maximum fix the scale only while it says they are absolute.
  var fixed = axis.bIsAbsolute && axis.scaleMax > axis.scaleMin;
  vals.forEach(function (v) { lo = Math.min(lo, v); hi = Math.max(hi, v); if (v > 0) least = Math.min(least, v); });
  if (axis.scaleType === 1 || axis.scaleType === 2) {
    var b = axis.base > 1 ? axis.base : 10, L = function (v) { return Math.log(v) / Math.log(b); };
    var l0 = fixed && axis.scaleMin > 0 ? L(axis.scaleMin) : least < Infinity ? Math.floor(L(least) + 1e-9) : 0;
    var l1 = fixed && axis.scaleMin > 0 ? L(axis.scaleMax) : hi > 0 ? Math.ceil(L(hi) - 1e-9) : 0;
    if (!(l1 > l0)) l1 = l0 + 1;
    var f = function (v) { return v > 0 ? (L(v) - l0) / (l1 - l0) : NaN; }, between = length / (l1 - l0) * L(2) >= need;
    for (var e = Math.floor(l0); e <= l1 && grid.length < 1000; e++) {
      for (var m = 1; m < (axis.scaleType === 1 ? Math.min(b, 100) : 2) && grid.length < 1000; m++) {
        if (!(Math.abs(f(v = m * Math.pow(b, e)) - 0.5) <= 0.5 + 1e-9)) continue;
        grid.push(v);
        if (m === 1 || (b === 10 && (m === 2 || m === 5) && between)) labels.push(v);
      }
    }
    return { f: f, grid: grid, labels: labels };
  }
  if (pad && lo <= hi && hi - lo >= 1e-9 * Math.max(1, Math.abs(hi))) {
    var p = (hi - lo) * 0.05;
    if (pad > 1 && lo >= 0 && lo - p < 0) p = lo;
    lo -= p; hi += p;
  }
  if (fixed) { lo = axis.scaleMin; hi = axis.scaleMax; }
  var t = niceTicks(lo, hi, axis.labelCount > 0 ? axis.labelCount : 5), n;
  if (fixed) { t.low = lo; t.high = hi; }
  n = clamp(Math.round((t.high - t.low) / t.step), 1, 1000);
  for (i = 0; i <= n; i++) grid.push(t.low + i * t.step);
  return { f: function (v) { return (v - t.low) / (t.high - t.low); }, grid: grid, labels: grid };
}

// How a series is drawn: its own shapeStyle, else as the chart class draws its series.
var SHAPES = { 1: 'bar', 3: 'bar', 5: 'bar', 7: 'bar', 9: 'bar', 11: 'bar', 17: 'bar', 18: 'bar', 2: 'line', 6: 'line', 8: 'line',
  4: 'area', 10: 'point' };
function seriesKind(st, kind, d, s) {
  var shape = (st.series[d.sers[s]] || {}).shapeStyle;
  return kind === 'SCATTER' ? 'point' : kind !== 'STOCK' && own(SHAPES, shape) ? SHAPES[shape]
    : kind === 'BAR' ? 'bar' : kind === 'AREA' ? 'area' : 'line';
}
function stackedOf(S, kind) { return (kind === 'BAR' || kind === 'AREA') && (S.placeStyle === 2 || S.placeStyle === 3); }

// `looks`: each entry's swatch attributes.
function drawLegend(cv, fore, names, looks, title, top, right, bottom, maxWidth) {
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
  if (title) { cv.label(title, width - 6, x, y, 0, 0, fore, true); y += line; }
  for (var i = 0; i < shown; i++) {
    // The last line that fits says how many entries had no room.
    if (shown < names.length && i === shown - 1) { cv.text((names.length - i) + ' more', x + swatch + 6, y + line / 2, 0, 0.5, fore); break; }
    cv.rect(x, y + (line - swatch) / 2, swatch, swatch, looks[i].fill, looks[i]);
    cv.label(names[i], width - swatch - 12, x + swatch + 6, y + line / 2, 0, 0.5, fore);
    y += line;
  }
  cv.nodes = saved;
  return width;
}

// model: { chartClass, style (parseStyle), doc, width, height, row, col, rotated, threeD (else the style's), view, uid,
//   origin (the first category of a scrolled chart, else the style's) }
function renderChart(model) {
  var st = model.style || defaultStyle(), S = st.styles, font = st.font, doc = model.doc || emptyDocument();
  var dark = model.dark && darkStyles(st);
  if (dark) return inDark(model, st, dark);
  var W = Math.max(1, +model.width || 0), H = Math.max(1, +model.height || 0), px = clamp(font.FontSize, 1, 200) * 96 / 72;
  var cv = new Canvas(px, font, model.uid || 0), row = model.row == null ? -1 : model.row, col = model.col == null ? -1 : model.col;
  cv.rect(0, 0, W, H, S.BackgroundColor, { 'class': 'pv-background' });
  if (S.BackgroundImage) cv.add(node('image', { href: S.BackgroundImage, width: W, height: H }));
  var d = extractData(doc, !!S.IsTransposed !== !!model.rotated);
  if (S.bShowSelected) d = onlySelectedRow(d, row);
  d = scrollWindow(d, model.origin == null ? S.scrollOrigin : model.origin, S.scrollExtent);
  var cls = String(model.view === 'table' ? 'TABLE' : model.chartClass || st.chartClass || 'BAR CHART').toUpperCase();
  var f = { cv: cv, st: st, S: S, d: d, doc: doc, row: row, col: col, threeD: model.threeD == null ? !!S.bIs3D : !!model.threeD,
    view: model.table || {},
    rotated: !!model.rotated, uid: model.uid || 0, W: W, H: H, left: 8, top: 8, right: W - 8, bottom: H - 8, fore: S.ForeColor };
  if (cls === 'TABLE') {
    f.left = f.top = 0; f.right = W; f.bottom = H;
    paintTable(f);
  } else {
    var pie = cls === 'PIE CHART', kind = cls.split(' ')[0], ps = pieSeries(f);
    // Stock charts colour rising and falling days, not series; scatter plots take x from the first series; a pie
    // lists the rows it has slices for; a filled curve's swatch shows its tint.
    if (S.HasLegend && kind !== 'STOCK') {
      var names = pie ? d.categories : d.seriesNames, first = kind === 'SCATTER' && names.length > 1 ? 1 : 0, ids = [];
      names.forEach(function (n, i) { if (pie ? (d.values[ps] || [])[i] > 0 : i >= first) ids.push(i); });
      f.right -= drawLegend(cv, f.fore, ids.map(function (i) { return names[i]; }), ids.map(function (i) {
        var color = pie ? paletteColor(i) : seriesColor(st, d.sers[i]), kd = !pie && seriesKind(st, kind, d, i);
        return S.curveStyle === 2 && (kd === 'line' || kind === 'SCATTER') ? { fill: curveTint(color, S.BackColor), stroke: color }
          : { fill: color };
      }), pie ? d.categoryTitle : d.seriesTitle, f.top, f.right, f.bottom, W * 0.35);
    }
    if (pie) paintPie(f); else paintXy(f, kind);
    // A chart without values says so rather than showing bare axes.
    if (!d.seriesNames.length || !d.categories.length) cv.text('No data', W / 2, H / 2, 0.5, 0.5, f.fore);
  }
  if (S.HasBorder) cv.rect(0.5, 0.5, W - 1, H - 1, 'none', { stroke: S.ForegroundColor });
  if (cv.defs) cv.nodes.splice(1, 0, cv.defs);
  return node('svg', { 'class': 'pv-svg', width: W, height: H, viewBox: '0 0 ' + W + ' ' + H, style: 'display:block',
    'font-family': font.FontName + ', sans-serif', 'font-size': px, 'font-weight': font.FontBold ? 'bold' : 'normal',
    'font-style': font.FontItalic ? 'italic' : 'normal', role: 'img', 'aria-label': chartName(model) }, cv.nodes);
}

// Bar, line, area, stock and scatter charts, laid out as the engine lays them out. Fractions along the category
// (or a scatter plot's number) axis and the value axis become points through `at`, which runs them the other way
// when reversed; in 3D the data stands in front of a back wall moved by (dx, dy).
function paintXy(f, kind) {
  var d = f.d, S = f.S, st = f.st, cv = f.cv, fore = f.fore, line = cv.lineHeight, k, s, v;
  var scatter = kind === 'SCATTER', stock = kind === 'STOCK', stacked = stackedOf(S, kind), percent = stacked && S.placeStyle === 3;
  var rotated = S.bIsRotated && !scatter && !stock, c = rotated ? 1 : 0, curve = clamp(S.curveStyle, 0, 3);
  var K = d.categories.length, N = d.seriesNames.length, firstY = scatter && N > 1 ? 1 : 0, axes = st.axes;
  var styleOf = function (s) { return st.series[d.sers[s]] || {}; };
  var kindOf = function (s) { return seriesKind(st, kind, d, s); };
  var axisOf = function (s) { return styleOf(s).bSecondYAxis && !stock ? 1 : 0; };
  // A value axis of categories (axisType 1): every label a number, two at least, along the bottom or top; the
  // categories then stand at their numbers, as a scatter plot's points do.
  var numeric = axes.xAxis.axisType === 1 && !scatter && !rotated && K > 1 && d.categories.every(function (x) { return parseDecimal(x) !== null; });
  var catValues = numeric ? d.categories.map(parseDecimal) : null, byX = scatter || numeric;
  var xOf = function (x, k) { return numeric ? catValues[k] : !scatter ? null : N > 1 ? d.values[0][k] : k + 1; };
  var totals = d.cats.map(function (x, k) { return d.values.reduce(function (t, vs) { return t + Math.abs(vs[k] || 0); }, 0); });
  var drawn = function (s, k) { var v = d.values[s][k]; return v === null || !percent ? v : totals[k] > 0 ? v / totals[k] * 100 : null; };
  // What each value axis shows: stacks by their sums, bars and areas from zero.
  var vals = [[], []], used = [], filled = [kind === 'BAR' || kind === 'AREA'], sums = {}, wide = cv.textWidth('00000') + 6;
  for (s = firstY; s < N; s++) {
    var ax = axisOf(s), fills = /bar|area/.test(kindOf(s));
    used[ax] = true;
    filled[ax] = filled[ax] || fills;
    for (k = 0; k < K; k++) {
      if ((v = drawn(s, k)) === null) continue;
      var key = ax + (v < 0 ? '-' : '+') + k;
      vals[ax].push(stacked && fills ? sums[key] = (sums[key] || 0) + v : v);
    }
  }
  var scales = [axes.yAxis, axes.yAxis2].map(function (axis, a) {
    return makeScale(axis, filled[a] ? vals[a].concat(0) : vals[a], filled[a] ? 0 : 2,
      rotated ? (f.right - f.left) * 0.7 : f.bottom - f.top - 3 * line, rotated ? wide : line);
  });
  var xs = makeScale(axes.xAxis, d.categories.map(xOf).filter(function (x) { return x !== null; }), 1, (f.right - f.left) * 0.7, wide);
  var cfOf = function (k) { return numeric ? xs.f(catValues[k]) : (k + 0.5) / K; };
  // A share of a category's band: of an even band, or on a value axis of the narrowest gap, so that neighbouring
  // bars do not overlap.
  var narrowest = 1 / K;
  if (numeric) {
    var spots = catValues.map(function (x, k) { return cfOf(k); }).sort(function (a, b) { return a - b; });
    for (k = 1; k < spots.length; k++) if (spots[k] > spots[k - 1]) narrowest = Math.min(narrowest, spots[k] - spots[k - 1]);
    narrowest = Math.max(narrowest, 0.25 / K);
  }
  var share = function (part) { return numeric ? part * narrowest : part / K; };

  // The axes: where their labels go, how much room those take, their titles; a value axis' ticks are its grid's.
  var hSide = S.LabelStyle & 2 ? 't' : 'b', vSide = S.LabelStyle & 1 ? 'r' : 'l', across = function (side) { return /[lr]/.test(side); };
  var ticksOf = function (sc, format) {
    return sc.grid.map(function (v) { return [sc.f(v), sc.labels.indexOf(v) < 0 ? '' : formatValue(format, numberText(v), true)]; });
  };
  var val = { side: rotated ? hSide : vSide, show: axes.yAxis.bIsVisible, title: S.bShowYTitle ? axes.yAxis.Title || d.valueTitle : '',
    value: true, ticks: ticksOf(scales[0], st.formats.yAxis) };
  var cat = { side: rotated ? vSide : hSide, show: axes.xAxis.bIsVisible,
    title: S.bShowXTitle ? axes.xAxis.Title || (scatter && N > 1 ? d.seriesNames[0] : d.categoryTitle) : '',
    ticks: byX ? ticksOf(xs, st.formats.xAxis) : d.categories.map(function (x, k) { return [(k + 0.5) / K, formatValue(st.formats.xAxis, x, true)]; }) };
  var list = [val, cat], p = { left: f.left, top: f.top, right: f.right, bottom: f.bottom }, zw = 0;
  if (used[1]) list.push({ side: { t: 'b', b: 't', l: 'r', r: 'l' }[val.side], show: axes.yAxis2.bIsVisible,
    title: S.bShowYTitle ? axes.yAxis2.Title : '', value: true, ticks: ticksOf(scales[1], st.formats.yAxis2) });
  var grow = function (side, by) { p[{ l: 'left', r: 'right', t: 'top', b: 'bottom' }[side]] += /[lt]/.test(side) ? by : -by; };
  list.forEach(function (x) {
    var v = across(x.side);
    x.size = !x.show ? 0 : !v ? line : Math.min((f.right - f.left) * 0.3, x.ticks.reduce(function (w, t) { return Math.max(w, cv.textWidth(t[1])); }, 0));
    // Title and labels are taken off in the order that keeps default charts' pixels where they were.
    grow(x.side, v ? x.title ? line : 0 : x.size);
    grow(x.side, v ? x.size : x.title ? line : 0);
  });
  for (s = firstY; S.bShowZLabels && s < N; s++) zw = Math.min((f.right - f.left) * 0.25, Math.max(zw, cv.textWidth(d.seriesNames[s]) + 6));
  grow('r', zw + 6);
  grow('l', 6);
  grow('t', line / 2);
  grow('b', 4);
  // The depth: its share of half the plot's smaller side, the plot keeping room for it.
  var z = st.zExtent, half = f.threeD ? Math.max(0, Math.min(p.right - p.left, p.bottom - p.top) / 2) : 0;
  var dx = clamp(z.x, -0.75, 0.75) * half, dy = clamp(z.Y, -0.75, 0.75) * half, deep = dx || dy;
  p.left += Math.max(0, -dx); p.right -= Math.max(0, dx); p.top += Math.max(0, -dy); p.bottom -= Math.max(0, dy);
  var at = function (cf, vf) {
    if (S.Reverse & 1) cf = 1 - cf;
    if (S.Reverse & 2) vf = 1 - vf;
    var w = p.right - p.left, h = p.bottom - p.top;
    return rotated ? [p.left + vf * w, p.top + cf * h] : [p.left + cf * w, p.bottom - vf * h];
  };
  var shift = function (q) { return q && [q[0] + dx, q[1] + dy]; };
  var face = function (a, b, fill) { return deco('path', { d: poly([a, b, shift(b), shift(a)]), fill: fill }); };

  // Category labels across the plot: one line where all fit their band, else two where all fit so, else turned
  // 45 degrees and thinned so that they keep a line apart, no longer than leaves the chart and 35% of its height;
  // multi-line labels instead break onto as many lines as they need, up to 35% of the chart's height.
  var band = (rotated ? p.bottom - p.top : p.right - p.left) / Math.max(1, K), every = 1, lines = null, turned = 0;
  var slant = Math.SQRT1_2, gap = 3 + line * slant / 2;
  if (!byX && !rotated && cat.show && K && !cat.ticks.every(function (t) { return cv.textWidth(t[1]) <= band - 6; })) {
    var most = Math.max(1, Math.floor(f.H * 0.35 / line));
    lines = cat.ticks.map(function (t) { return axes.xAxis.bMultiLineLabel ? wrapLines(cv, t[1], band - 6, most) : wrap2(cv, t[1], band - 6); });
    if (!lines.every(Boolean)) {
      lines = null;
      every = Math.max(1, Math.ceil(line * 1.42 / band));
      for (k = 0; k < K; k += every) {
        var t = cat.ticks[k], tx = at(t[0], 0)[0];
        t[2] = Math.min(f.H * 0.35 - gap, (cat.side === 'b' ? tx : f.W - tx) - 2) / slant - line / 2;
        turned = Math.max(turned, Math.min(cv.textWidth(t[1]), t[2]));
      }
    }
    grow(cat.side, lines ? (Math.max.apply(null, lines.map(function (l) { return l.length; })) - 1) * line
      : gap + turned * slant + line * slant / 2 - line);
  } else if (rotated) every = Math.max(1, Math.ceil(line / band));
  else if (byX && cat.ticks.length > 1) {
    // Number labels along x are thinned out until they no longer touch.
    var widestX = Math.max.apply(null, cat.ticks.map(function (t) { return cv.textWidth(t[1]); }));
    every = Math.max(1, Math.ceil((widestX + 8) / ((p.right - p.left) / (cat.ticks.length - 1))));
  }
  if (p.right - p.left < 10 || p.bottom - p.top < 10) return;
  var hy = dy < 0 ? p.bottom : p.top, vx = dx > 0 ? p.left : p.right, grid = S.GridColor;
  var outer = { l: p.left - Math.max(0, -dx) - 4, r: p.right + Math.max(0, dx) + 4, t: p.top - Math.max(0, -dy) - 3,
    b: p.bottom + Math.max(0, dy) + 3 };

  // The plot (in 3D its back wall, with the floor and side wall before it, and depth lines), the selected category.
  cv.rect(p.left + dx, p.top + dy, p.right - p.left, p.bottom - p.top, S.BackgroundImage ? 'none' : S.BackColor, { 'class': 'pv-plot' });
  if (deep) {
    [[p.left, hy, p.right, hy], [vx, p.top, vx, p.bottom]].forEach(function (e) {
      cv.add(face(e.slice(0, 2), e.slice(2), S.BackgroundImage ? 'none' : shade(S.BackColor, 0.92))).attrs.stroke = grid;
    });
    var zLine = function (q, alongValue) {
      q = alongValue === rotated ? [q[0], hy] : [vx, q[1]];
      cv.add(deco('line', { x1: q[0], y1: q[1], x2: q[0] + dx, y2: q[1] + dy, stroke: grid }));
    };
    if (S.bIsZGridVisible) {
      val.ticks.forEach(function (t) { zLine(at(0, t[0]), true); });
      for (k = 0; !byX && k < K; k++) zLine(at((k + 0.5) / K, 0), false);
    }
  }
  var selectedCat = -1;
  if (!scatter && !S.bShowSelected) for (k = 0; k < K; k++) if (d.cats[k] === (d.transposed ? f.col : f.row)) selectedCat = k;
  if (selectedCat >= 0) {
    var b1 = at(cfOf(selectedCat) - share(0.5), 0), b2 = at(cfOf(selectedCat) + share(0.5), 1);
    cv.rect(Math.min(b1[0], b2[0]), Math.min(b1[1], b2[1]), Math.abs(b2[0] - b1[0]), Math.abs(b2[1] - b1[1]),
      S.SelectionBackColor, { 'fill-opacity': 0.12, 'class': 'pv-selection' });
  }
  // Each axis: grid lines (the first value axis' and the horizontal axis' ones, on the back wall), labels at their
  // places on the axis' side, the axis line and the title.
  var back = function (x1, y1, x2, y2) { cv.line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, grid); };
  list.forEach(function (x) {
    var s = x.side, v = across(s), o = outer[s], end = /[rb]/.test(s) ? 1 : 0, k, q, t, lk;
    var put = function (text, width, by) { cv.label(text, width, v ? o : q[0], v ? q[1] : o + by, v ? 1 - end : 0.5, v ? 0.5 : 1 - end, fore); };
    for (k = 0; k < x.ticks.length; k += x === cat ? every : 1) {
      t = x.ticks[k];
      q = x.value ? at(0, t[0]) : at(t[0], 0);
      lk = x === cat && lines ? lines[k] : [t[1]];
      if (x !== list[2] && !v && S.bIsXGridVisible) back(edge(q[0]), p.top, edge(q[0]), p.bottom);
      if (x === val && v && S.bIsYGridVisible) back(p.left, edge(q[1]), p.right, edge(q[1]));
      if (!x.show) continue;
      if (t[2] != null) cv.label(t[1], t[2], q[0], o + (end ? 1 : -1) * (gap - 3), end, 0.5, fore, false, -45);
      else lk.forEach(function (l, j) { put(l, v ? x.size : x === cat && !byX ? band * every - 2 : Infinity, (end ? j : j - lk.length + 1) * line); });
    }
    var e = p[{ l: 'left', r: 'right', t: 'top', b: 'bottom' }[s]] + 0.5;
    if (v) cv.line(e, p.top, e, p.bottom + 0.5, fore); else cv.line(p.left, e, p.right, e, fore);
    if (v) cv.label(x.title, p.bottom - p.top, end ? f.right : f.left, (p.top + p.bottom) / 2, 0.5, end, fore, false, -90);
    else cv.label(x.title, p.right - p.left, (p.left + p.right) / 2, end ? f.bottom : f.top, 0.5, end, fore);
  });

  // The data, clipped a marker's size beyond the plot and its depth.
  var thickness = clamp(S.Thickness, 1, 20), msize = clamp(S.markerSize, 2, 40), clipId = 'pv-clip-' + f.uid;
  cv.add(node('clipPath', { id: clipId }, [node('rect', { x: p.left - msize + Math.min(0, dx), y: p.top - msize + Math.min(0, dy),
    width: p.right - p.left + 2 * msize + Math.abs(dx), height: p.bottom - p.top + 2 * msize + Math.abs(dy) })]));
  var out = cv.add(node('g', { 'clip-path': 'url(#' + clipId + ')', 'class': 'pv-data' })).children;
  var selectedSeries = function (s) { return d.sers[s] === (d.transposed ? f.row : f.col); };
  var paint = S.paintStyle, tint = [], fills = [], bars = [], areas = [], strokes = [], points = [], last = [], stackAt = {};
  // "Raise" on what is no rectangle: a lighter outline.
  var lighter = function (attrs, color) { if (paint === 1) { attrs.stroke = shade(color, 1.5); attrs['stroke-width'] = 2; } return attrs; };
  var clip01 = function (t) { return t === t ? clamp(t, 0, 1) : 0; };
  var barSeries = [];
  for (s = firstY; s < N; s++) if (!stock && kindOf(s) === 'bar') barSeries.push(s);
  barSeries.forEach(function (s, slot) {
    var color = seriesColor(st, d.sers[s]), sel = selectedSeries(s), sc = scales[axisOf(s)];
    var shape = styleOf(s).shapeStyle, pointed = /^(3|5|9|11)$/.test(shape), slots = barSeries.length;
    // Outlines only where bars are wide enough to show them.
    var outline = sel || (rotated ? p.bottom - p.top : p.right - p.left) * share(0.7) / (stacked ? 1 : slots) >= 4;
    for (var k = 0; k < K; k++) {
      var v = drawn(s, k);
      if (v === null) continue;
      var from = cfOf(k) - share(0.35), to = cfOf(k) + share(0.35), base = 0, key = axisOf(s) + (v < 0 ? '-' : '+') + k;
      if (stacked) {
        base = stackAt[key] || 0;
        stackAt[key] = base + v;
      } else {
        from += slot * (to - from) / slots;
        to = from + share(0.7) / slots;
      }
      var f1 = sc.f(base + v), f0 = clip01(sc.f(base)), q = (to - from) / 4;
      if (f1 !== f1) continue;
      var p1 = at(from, f0), p2 = at(to, f1 = clamp(f1, 0, 1)), fill = cv.paint(color, paint, rotated ? 'y' : 'x');
      var L = Math.round(Math.min(p1[0], p2[0])), T = Math.round(Math.min(p1[1], p2[1]));
      var R = Math.max(L + 1, Math.round(Math.max(p1[0], p2[0]))), B = Math.max(T + 1, Math.round(Math.max(p1[1], p2[1])));
      var attrs = mark('pv-bar', d, s, k, pointed ? { d: '', fill: fill } : { x: L, y: T, width: R - L, height: B - T, fill: fill });
      if (outline) { attrs.stroke = fore; attrs['stroke-opacity'] = sel ? 0.9 : 0.35; attrs['stroke-width'] = sel ? 2 : 1; }
      var parts = [node(pointed ? 'path' : 'rect', attrs)], c2 = at(to, f0), tip = at(from + 2 * q, f1);
      if (pointed) {
        // To a point, or cut at half the width; a cone stands on a rounded base.
        attrs.d = 'M' + pt(p1) + 'L' + (shape > 8 ? pt(at(from + q, f1)) + 'L' + pt(at(to - q, f1)) : pt(tip)) + 'L' + pt(c2);
        var ux = p1[0] - c2[0], uy = p1[1] - c2[1], r = Math.sqrt(ux * ux + uy * uy) / 2;
        if (shape === 5) attrs.d += 'A' + r2(r) + ' ' + r2(r / 3) + ' ' + c * 90 + ' 0 ' +
          +(uy * (tip[0] - p1[0] + ux / 2) < ux * (tip[1] - p1[1] + uy / 2)) + ' ' + pt(p1);
        lighter(attrs, color).d += 'Z';
      } else if (shape === 7) {
        var w = R - L, h = B - T, e = Math.min(rotated ? w : h, (rotated ? h : w) / 3) / 2;
        attrs.rx = rotated ? e : w / 2;
        attrs.ry = rotated ? h / 2 : e;
      } else if (paint === 1) {
        // "Raise": lighter along the top and left edges, darker along the bottom and right.
        [['M' + (L + 1) + ' ' + (B - 1) + 'V' + (T + 1) + 'H' + (R - 1), 1.5], ['M' + (R - 1) + ' ' + (T + 1) + 'V' + (B - 1) + 'H' + (L + 1), 0.6]]
          .forEach(function (e) { parts.push(deco('path', { d: e[0], fill: 'none', stroke: shade(color, e[1]), 'stroke-width': 2 })); });
      }
      // In 3D a box with a lighter top and a darker side; other shapes before a darker copy.
      var ty = dy < 0 ? T : B, sx = dx > 0 ? R : L;
      if (deep && (pointed || shape === 7)) parts.unshift(depthOf(parts.slice(0, 1), dx, dy));
      else if (deep) parts.unshift(face([L, ty], [R, ty], shade(color, 1.3)), face([sx, T], [sx, B], shade(color, 0.7)));
      last[s] = tip;
      bars.push({ x: L, y: T, parts: parts });
    }
  });
  // Boxes further along the depth's direction hide the sides of those before them.
  if (deep) bars.sort(function (u, w) { return (u.x - w.x) * (dx > 0 ? 1 : -1) || (u.y - w.y) * (dy > 0 ? 1 : -1); });
  for (k = 0; stock && k < K; k++) {
    var present = d.values.map(function (vs) { return vs[k]; }).filter(function (v) { return v !== null; });
    if (!present.length) continue;
    var sc0 = scales[0].f, cf = cfOf(k), candle = N >= 4 && present.length >= 4, open = present[0], close = present[present.length - 1];
    var ph = at(cf, sc0(Math.max.apply(null, present))), pl = at(cf, sc0(Math.min.apply(null, present)));
    var po = at(cf - share(0.3), sc0(open)), pc = at(cf + share(0.3), sc0(close)), xm = r2(ph[0]);
    var x0 = r2(Math.min(po[0], pc[0])), x1 = r2(Math.max(po[0], pc[0]));
    // A rising day's candle is hollow, a falling day's filled: the shape tells them apart, the colour helps.
    var rising = close >= open, body = candle ? (rising ? '#218C21' : '#BF1A1A') : seriesColor(st, d.sers[0]), wick = thickness / 2 + 0.5;
    var ln = function (xa, ya, xb, yb, color, w) { return node('line', { x1: xa, y1: ya, x2: xb, y2: yb, stroke: color, 'stroke-width': w }); };
    var by = Math.min(po[1], pc[1]), bh = Math.max(1, Math.abs(pc[1] - po[1]));
    var parts = candle ? [ln(xm, ph[1], xm, by, fore, wick), ln(xm, by + bh, xm, pl[1], fore, wick), node('rect', { x: x0, y: by,
      width: x1 - x0, height: bh, fill: rising ? 'none' : body, stroke: rising ? body : 'none', 'stroke-width': wick })]
      : [ln(xm, ph[1], xm, pl[1], body, wick), ln(x0, po[1], xm, po[1], body, 1), ln(xm, pc[1], x1, pc[1], body, 1)];
    // The day's hit area, as the engine's image map gives it.
    parts.push(node('rect', { x: x0, y: ph[1], width: x1 - x0, height: Math.max(1, pl[1] - ph[1]), fill: 'transparent' }));
    for (s = 0; d.values[s][k] === null;) s++;
    points.push(node('g', mark('pv-bar', d, s, k, { fill: body }), parts));
  }
  // Lines, areas and points: one path per series, bridging empty values unless the series forces a break there
  // (a scatter plot's in the order of x); the lowest and highest point at each category bound the "VaR" band.
  var stackBase = {}, bandAt = [];
  for (s = firstY; s < N && !stock; s++) {
    var kd = kindOf(s);
    if (kd === 'bar') continue;
    var sc = scales[axisOf(s)], color = seriesColor(st, d.sers[s]), shape = styleOf(s).shapeStyle, pts = [], bases = [], runs = [], extent = 0;
    var how = shape === 8 ? 2 : shape === 6 || curve ? 1 : 0, z0 = at(0, clip01(sc.f(0)))[1 - c];
    for (k = 0; k < K; k++) {
      var xk = xOf(0, k), key = axisOf(s) + '/' + k;
      if ((v = drawn(s, k)) === null || (scatter && xk === null)) continue;
      var b0 = stacked && kd === 'area' ? stackBase[key] || 0 : 0, cf = byX ? xs.f(xk) : (k + 0.5) / K, fv = sc.f(b0 + v);
      if (stacked && kd === 'area') stackBase[key] = b0 + v;
      if (fv !== fv || cf !== cf) continue;
      extent += Math.abs(fv - clip01(sc.f(b0)));
      last[s] = pts[k] = at(cf, fv);
      bases[k] = scatter ? pts[k] : at(cf, clip01(sc.f(b0)));
      var e = bandAt[k] = bandAt[k] || [cf, fv, fv];
      e[1] = Math.min(e[1], fv);
      e[2] = Math.max(e[2], fv);
      if (!runs.length || (!byX && styleOf(s).bForceBreak && !pts[k - 1])) runs.push([]);
      runs[runs.length - 1].push(k);
    }
    if (byX && runs.length) runs[0].sort(function (u, w) { return pts[u][0] - pts[w][0]; });
    // A run's points, with a step line's corners.
    var seq = function (run, list) {
      var q = [];
      run.forEach(function (k, j) {
        if (how === 2 && j) { var corner = list[k].slice(); corner[1 - c] = list[run[j - 1]][1 - c]; q.push(corner); }
        q.push(list[k]);
      });
      return q;
    };
    var lpath = '', apath = '', ribbon = '', under = '', onBase = function (q) { q = q.slice(); q[1 - c] = z0; return q; };
    runs.forEach(function (run) {
      var top = seq(run, pts), path = linePath(top, how === 1, c);
      lpath += path;
      apath += path + linePath(seq(run, bases).reverse(), how === 1, c, true) + 'Z';
      ribbon += path + linePath(top.map(shift).reverse(), how === 1, c, true) + 'Z';
      under += path + 'L' + pt(onBase(top[top.length - 1])) + 'L' + pt(onBase(top[0])) + 'Z';
    });
    var drawsLine = runs.length && (kd !== 'point' || (scatter && curve > 0));
    // Areas and the tints under filled curves are opaque, the largest at the back (stacked areas, which do not
    // overlap, in order): where they overlap the one in front shows its own colour, as its legend swatch does.
    var fill = kd === 'area' && runs.length ? [node('path', lighter(mark('pv-area', d, s, runs[0][0], { d: apath,
      fill: cv.paint(color, paint, rotated ? 'x' : 'y') }), color))] : curve === 2 && drawsLine ? [deco('path', { d: under,
      fill: curveTint(color, S.BackColor) })] : null;
    if (fill && deep && kd === 'area') fill.unshift(deco('path', { d: ribbon, fill: shade(color, 1.3) }));
    if (fill) fills.push({ at: stacked && kd === 'area' ? 0 : extent, nodes: fill });
    if (drawsLine && (!scatter || runs[0].length > 1)) {
      if (deep && kd !== 'area') strokes.push(deco('path', { d: ribbon, fill: shade(color, 0.7) }));
      strokes.push(node('path', { d: lpath, fill: 'none', stroke: color, 'stroke-width': selectedSeries(s) ? thickness + 2 : thickness, 'class': 'pv-line' }));
    }
    var style = kd === 'point' && !S.bShowMarker ? 3 : markerStyleOf(st, d.sers[s]), solidMark = style >= 0 && style <= 3;
    var radius = Math.floor(Math.max(4, msize / 2 + 1));
    pts.forEach(function (q, k) {
      // Without a marker the point still takes clicks and tips where the engine's image map has it.
      var shapeD = S.bShowMarker || kd === 'point' ? markerPath(style, q[0], q[1], msize) : '', kids = [];
      if (shapeD) kids.push(node('path', { d: shapeD, fill: solidMark ? color : 'none', stroke: solidMark ? 'none' : color }));
      kids.push(node('circle', { cx: q[0], cy: q[1], r: radius, fill: 'transparent' }));
      points.push(node('g', mark('pv-point', d, s, k, { fill: color }), kids));
    });
  }
  fills.sort(function (u, w) { return w.at - u.at; }).forEach(function (x) { tint.push.apply(tint, x.nodes); });
  var edges = bandAt.filter(Boolean).sort(function (u, w) { return u[0] - w[0]; });
  if (curve === 3 && edges.length > 1) {
    tint.unshift(deco('path', { d: linePath(edges.map(function (e) { return at(e[0], e[2]); }), true, c) +
      linePath(edges.reverse().map(function (e) { return at(e[0], e[1]); }), true, c, true) + 'Z',
      fill: fore, 'fill-opacity': 0.12 }));
  }
  // In 3D points and stock days stand before a darker copy of themselves.
  if (deep && points.length) points.unshift(depthOf(points.slice(), dx, dy));
  bars.forEach(function (b) { areas.push.apply(areas, b.parts); });
  tint.concat(areas, strokes, points).forEach(function (n) { out.push(n); });
  // The Z axis: each series' name at the right, level with its last value.
  var zs = [], zx = f.right - zw - (list.some(function (x) { return x.side === 'r' && x.title; }) ? line : 0) + 2;
  for (s = firstY; zw && s < N; s++) if (last[s]) zs.push({ y: last[s][1], t: d.seriesNames[s] });
  spread(zs, line, p.top, p.bottom).forEach(function (e) { cv.label(e.t, zw - 6, zx, e.y, 0, 0.5, fore); });
}

function depthOf(nodes, dx, dy) {
  var copy = function (n) {
    var a = {};
    for (var k in n.attrs) if (own(n.attrs, k) && !/^(class|data-)/.test(k)) a[k] = /^(#|url)/.test(n.attrs[k]) ? shade(solid(n.attrs[k]), 0.6) : n.attrs[k];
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

// A pie shows one series: the selected column, else the first.
function pieSeries(f) {
  var d = f.d, series = 0;
  if (!d.transposed) for (var s = 0; s < d.sers.length; s++) if (d.sers[s] === f.col) series = s;
  return series;
}

// Pie charts: one series as slices of its categories.
function paintPie(f) {
  var d = f.d, cv = f.cv, S = f.S, fore = f.fore, line = cv.lineHeight, k;
  if (!d.seriesNames.length) return;
  var series = pieSeries(f), values = d.values[series], total = 0;
  values.forEach(function (v) { if (v !== null && v > 0) total += v; });
  // An unnamed series gives no title.
  var title = f.st.axes.xAxis.Title || (d.transposed ? f.doc.rows[d.sers[series]] : colLabel(f.doc, d.sers[series]));
  var top = f.top + (title ? line + 4 : 0);
  var cx = (f.left + f.right) / 2, cy = (top + f.bottom) / 2;
  var radius = Math.min(f.right - f.left, f.bottom - top) / 2 - 2;
  if (title) cv.label(title, f.right - f.left, cx, f.top, 0.5, 0, fore);
  if (radius < 4 || total <= 0) return;
  // Slices too thin for their percentage have it outside, on a leader to 1.12 radii and a short stroke.
  if (values.some(function (v) { return v > 0 && v / total * 2 * Math.PI <= 0.35; })) {
    radius = Math.min(radius, ((f.right - f.left) / 2 - 12 - cv.textWidth('100%')) / 1.12, ((f.bottom - top) / 2 - line / 2) / 1.12);
  }
  // Exploded slices move out by a tenth of the radius, which shrinks to keep them inside.
  var out = S.PieStyle === 1 ? (radius /= 1.1) / 10 : 0, hole = S.PieType === 1 ? radius * 0.5 : 0, angle = -Math.PI / 2;
  var turn = S.Reverse & 1 ? -1 : 1, outside = [];
  // The 3D look: the pie stands on a darker copy of itself.
  var depth = f.threeD ? clamp(Math.abs(f.st.zExtent.Y), 0, 0.75) * radius : 0, slices = [], labels = [];
  if (depth) radius = Math.max(4, radius - depth / 2), cy -= depth / 2;
  for (k = 0; k < d.categories.length; k++) {
    var v = values[k];
    if (v === null || v <= 0) continue;
    var sweep = v / total * 2 * Math.PI, selected = !d.transposed && d.cats[k] === f.row;
    var offset = out + (selected ? radius * 0.08 : 0), mid = angle + turn * sweep / 2, cos = Math.cos(mid), sin = Math.sin(mid);
    var ox = cx + cos * offset, oy = cy + sin * offset, color = paletteColor(k), percent = (v / total * 100).toFixed(0) + '%';
    slices.push(node('path', mark('pv-slice', d, series, k, { d: slicePath(ox, oy, radius, hole, angle, turn * sweep),
      fill: cv.paint(color, S.paintStyle, 'r', [cx, cy, radius]), stroke: S.paintStyle === 1 ? shade(color, 1.5) : S.BackgroundColor })));
    var r = sweep > 0.35 ? hole > 0 ? (radius + hole) / 2 : radius * 0.62 : radius * 1.12, at = [ox + r * cos, oy + r * sin];
    if (sweep > 0.35) labels.push([percent].concat(at, color));
    else outside.push({ v: v, t: percent, from: [ox + radius * cos, oy + radius * sin], at: at, y: at[1], side: cos < 0 ? -1 : 1 });
    angle += turn * sweep;
  }
  if (depth) cv.add(depthOf(slices, 0, depth));
  slices.forEach(function (n) { cv.add(n); });
  // Dark figures on light slices, white ones on dark slices, so every label can be read.
  labels.forEach(function (l) { cv.text(l[0], l[1], l[2], 0.5, 0.5, luminance(l[3]) > 0.55 ? '#1A1A1A' : '#FFFFFF'); });
  [-1, 1].forEach(function (side) {
    // When more labels than lines fit on a side, the largest slices keep theirs (the tips still tell the rest).
    var mine = outside.filter(function (o) { return o.side === side; }).sort(function (a, b) { return b.v - a.v; });
    spread(mine.slice(0, Math.max(0, Math.floor((f.bottom - top) / line))), line, top + line / 2, f.bottom - line / 2).forEach(function (o) {
      var end = o.at[0] + side * 8;
      cv.add(deco('path', { d: 'M' + pt(o.from) + 'L' + pt(o.at) + 'L' + pt([end, o.y]), fill: 'none', stroke: fore }));
      cv.text(o.t, end + side * 2, o.y, side < 0 ? 1 : 0, 0.5, fore);
    });
  });
}

// A slice (or a ring's piece) as a path; arcs are split so that a whole circle still draws, and a lone full slice
// has no radius drawn.
function slicePath(cx, cy, r, hole, start, sweep) {
  var P = function (rr, a) { return r2(cx + rr * Math.cos(a)) + ' ' + r2(cy + rr * Math.sin(a)); };
  var arc = function (rr, a0, a1) {
    var m = (a0 + a1) / 2, A = 'A' + r2(rr) + ' ' + r2(rr) + ' 0 0 ' + (a1 > a0 ? 1 : 0) + ' ';
    return A + P(rr, m) + A + P(rr, a1);
  };
  var end = start + sweep, full = Math.abs(sweep) > 2 * Math.PI - 1e-9;
  var path = 'M' + P(r, start) + arc(r, start, end);
  if (full) return path + 'Z' + (hole > 0 ? 'M' + P(hole, end) + arc(hole, end, start) + 'Z' : '');
  path += hole > 0 ? 'L' + P(hole, end) + arc(hole, end, start) : 'L' + r2(cx) + ' ' + r2(cy);
  return path + 'Z';
}

// The table view, with the table styles' sizes, format, negative colour, selection, fixed rows and columns and
// scroll bars; rotated, rows run across. What the visitor did to it (f.view) is kept apart from the styles: where it
// is scrolled to (row, col: the first row and column shown after the fixed ones), the rows' and columns' order after
// sorting or moving (rowOrder, colOrder), sizes dragged (rowHeights, colWidths) and the cells picked (picked: keys
// "r,c", "r," or ",c" by selection style).
var SCROLL_BAR = 12;
function paintTable(f) {
  var S = f.S, st = f.st, cv = f.cv, doc = f.doc, swap = f.rotated, fore = f.fore, header = '#EDEDED', x, y, r, c;
  var R = swap ? colCount(doc) : doc.rows.length, C = swap ? doc.rows.length : colCount(doc), format = st.formats.tableFormat;
  var rowName = function (r) { return swap ? colLabel(doc, r) : doc.rows[r]; };
  var colName = function (c) { return swap ? doc.rows[c] : colLabel(doc, c); };
  var raw = function (r, c) { return swap ? cellText(doc, c, r) : cellText(doc, r, c); };
  var lw = S.bshowRowLabels ? Math.max(0, S.RowLabelWidth) : 0, lh = S.bshowColLabels ? Math.max(0, S.ColLabelHeight) : 0;
  // Rows without a height of their own: the default, or with equal rows as tall as the tallest row that has one.
  var plain = S.DefaultRowHeight;
  if (S.EqualRows) for (r in st.rowHeights) if (own(st.rowHeights, r)) plain = Math.max(plain, st.rowHeights[r]);
  var v = f.view, dragged = function (sizes, i) { return sizes && own(sizes, i) ? sizes[i] : null; };
  var natural = function (r) { var h = dragged(v.rowHeights, r); return Math.max(1, h !== null ? h : own(st.rowHeights, r) ? st.rowHeights[r] : plain); };
  var height = natural, keptH = 0;
  var W = f.right - f.left, H = f.bottom - f.top, wholeH = lh, shown = 0, fitted = [], widest = 0;
  for (r = 0; r < R; r++) { wholeH += height(r); if (dragged(v.rowHeights, r) !== null) keptH += height(r); }
  for (y = f.top + lh; shown < R && y < f.bottom;) y += height(shown++);
  // Auto-sized columns are as wide as their widest text, equal ones as the widest of all, and together fill the width.
  for (c = 0; c < C; c++) {
    fitted[c] = cv.textWidth(colName(c), true);
    for (r = 0; S.doAutoResize && r < shown; r++) fitted[c] = Math.max(fitted[c], cv.textWidth(formatValue(format, raw(r, c))));
    widest = Math.max(widest, fitted[c]);
  }
  var owned = function (c) { return own(st.colWidths, c) || !S.doAutoResize; };
  var within = function (room) {
    var ws = [], total = 0, ownTotal = 0;
    for (c = 0; c < C; c++) {
      var w = dragged(v.colWidths, c);
      ws[c] = Math.max(1, w !== null ? w : own(st.colWidths, c) ? st.colWidths[c] : !S.doAutoResize ? S.DefaultColWidth : (S.EqualCols ? widest : fitted[c]) + 12);
      if (w !== null) room -= ws[c]; else if (owned(c)) ownTotal += ws[c]; else total += ws[c];
    }
    // Narrower than the room, the columns grow alike to fill it (keeping their proportions; a width dragged here stays
    // as dragged); wider, sized columns narrow down to a few letters.
    var spare = room - ownTotal - total;
    return ws.map(function (w, c) {
      return dragged(v.colWidths, c) !== null ? w : spare > 0 ? w * room / (ownTotal + total)
        : owned(c) || !total ? w : Math.max(Math.min(w, 30), w * (1 + spare / total));
    });
  };
  // Scroll bars by their policies (0 when the table does not fit, 1 always, 2 never).
  var sum = function (list) { return list.reduce(function (t, v) { return t + v; }, 0); };
  var vBar = S.VScrollbarPolicy === 1 || (S.VScrollbarPolicy === 0 && wholeH > H);
  var widths = within(W - lw - (vBar ? SCROLL_BAR : 0)), wholeW = lw + sum(widths);
  var hBar = S.HScrollbarPolicy === 1 || (S.HScrollbarPolicy === 0 && wholeW > W - (vBar ? SCROLL_BAR : 0) + 0.5);
  if (!vBar && S.VScrollbarPolicy === 0 && hBar && wholeH > H - SCROLL_BAR) {
    vBar = true;
    widths = within(W - lw - SCROLL_BAR);
  }
  var width = function (c) { return widths[c]; }, right0 = f.right - (vBar ? SCROLL_BAR : 0), bottom0 = f.bottom - (hBar ? SCROLL_BAR : 0);
  // Shorter than its box, the rows grow alike to fill it, keeping their proportions (a height dragged here stays).
  if (wholeH - lh - keptH > 0 && wholeH < bottom0 - f.top) {
    var rowScale = (bottom0 - f.top - lh - keptH) / (wholeH - lh - keptH);
    height = function (r) { return dragged(v.rowHeights, r) !== null ? natural(r) : natural(r) * rowScale; };
    wholeH = bottom0 - f.top;
  }
  var FR = Math.max(0, S.FixedRows), FC = Math.max(0, S.FixedCols);
  // The rows and columns shown, in the visitor's order: the fixed ones, then from where the table is scrolled to.
  var order = function (count, fixed, from, perm) {
    var list = [];
    for (var i = 0; i < count; i++) if (i < fixed || i >= fixed + from) list.push(perm && perm.length === count ? perm[i] : i);
    return list;
  };
  var rowsShown = order(R, FR, Math.max(0, v.row || 0), v.rowOrder), colsShown = order(C, FC, Math.max(0, v.col || 0), v.colOrder);
  var mode = S.SelectionMode, redNegative = S.negativeForeColor !== 'null', picked = v.picked;
  // The heat map: once either of its colours is the author's, each value cell is shaded on the scale from the
  // smallest value (hmMinColor) to the largest (hmMaxColor).
  var heat = S.hmMinColor !== '#FFFFFF' || S.hmMaxColor !== '#C00000', lowest = Infinity, highest = -Infinity;
  for (r = 0; heat && r < R; r++) for (c = 0; c < C; c++) {
    var hv = parseDecimal(raw(r, c));
    if (hv !== null) { lowest = Math.min(lowest, hv); highest = Math.max(highest, hv); }
  }
  var heatOf = function (n) {
    var t = highest > lowest ? (n - lowest) / (highest - lowest) : 0.5, a = colorFromHex(S.hmMinColor), b = colorFromHex(S.hmMaxColor);
    var mix = function (shift) { return Math.round(((a >> shift) & 255) + (((b >> shift) & 255) - ((a >> shift) & 255)) * t) << shift; };
    return colorToCss(mix(0) | mix(8) | mix(16));
  };
  var label = function (text, x, y, w, h, centre, attrs) {
    cv.rect(x, y, w, h, header, attrs);
    cv.label(text, w - 6, centre ? x + w / 2 : x + 3, y + h / 2, centre ? 0.5 : 0, 0.5, fore, centre);
  };
  cv.rect(f.left, f.top, W, H, S.BackColor);
  var xs = [], ys = [];
  for (c = 0, x = f.left + lw; c < colsShown.length && x < right0; x += width(colsShown[c]), c++) xs.push(x);
  for (r = 0, y = f.top + lh; r < rowsShown.length && y < bottom0; y += height(rowsShown[r]), r++) ys.push(y);
  if (lh) {
    xs.forEach(function (x, i) {
      label(colName(colsShown[i]), x, f.top, width(colsShown[i]), lh, true, { 'class': 'pv-collabel', 'data-index': colsShown[i] });
    });
    if (lw) label(swap ? doc.colTitle : doc.rowTitle, f.left, f.top, lw, lh);
  }
  ys.forEach(function (y, i) {
    var r = rowsShown[i];
    if (lw) label(rowName(r), f.left, y, lw, height(r), false, { 'class': 'pv-rowlabel', 'data-index': r });
    xs.forEach(function (x, j) {
      var c = colsShown[j], dr = swap ? c : r, dc = swap ? r : c, number = parseDecimal(raw(r, c));
      var selected = picked ? !!picked[mode === 1 ? ',' + dc : mode === 2 ? dr + ',' : dr + ',' + dc] && mode > 0
        : mode === 1 ? dc === f.col : mode === 2 ? dr === f.row : mode === 3 && dr === f.row && dc === f.col;
      // Fixed rows and columns stay when the table scrolls; they are shaded as such.
      var heated = heat && number !== null && !selected, hot = heated ? heatOf(number) : null;
      var back = selected ? S.SelectionBackColor : heated ? hot : r < FR || c < FC ? '#F7F7F7' : 'transparent';
      cv.rect(x, y, width(c), height(r), back, { 'class': 'pv-cell', 'data-row': dr, 'data-col': dc });
      cv.label(formatValue(format, raw(r, c)), width(c) - 6, number !== null ? x + width(c) - 3 : x + 3,
        y + height(r) / 2, number !== null ? 1 : 0, 0.5,
        selected ? S.SelectionForeColor : redNegative && number < 0 && number !== null ? '#CC0000'
          : heated && luminance(hot) < 0.45 ? '#FFFFFF' : fore);  // text stays readable on a dark shade
    });
  });
  // Grid lines over everything drawn, a double line after the fixed rows and columns.
  var right = Math.min(right0, xs.length ? xs[xs.length - 1] + width(colsShown[xs.length - 1]) : f.left + lw);
  var bottom = Math.min(bottom0, ys.length ? ys[ys.length - 1] + height(rowsShown[ys.length - 1]) : f.top + lh);
  xs.concat([right]).forEach(function (x, i) {
    if (x > right) return;
    cv.line(edge(x), f.top, edge(x), bottom, S.GridColor);
    if (i === FC && i > 0) cv.line(edge(x) - 2, f.top, edge(x) - 2, bottom, S.GridColor);
  });
  ys.concat([bottom]).forEach(function (y, i) {
    if (y > bottom) return;
    cv.line(f.left, edge(y), right, edge(y), S.GridColor);
    if (i === FR && i > 0) cv.line(f.left, edge(y) - 2, right, edge(y) - 2, S.GridColor);
  });
  // The thumb stands where the rows (columns) scrolled past end.
  var past = function (size, fixed, count) { for (var t = 0, i = fixed; i < fixed + count; i++) t += size(i); return t; };
  if (vBar) scrollBar(cv, right0, f.top, bottom0 - f.top, false, bottom0 - f.top, wholeH, past(height, FR, Math.max(0, v.row || 0)));
  if (hBar) scrollBar(cv, f.left, bottom0, right0 - f.left, true, right0 - f.left, wholeW, past(width, FC, Math.max(0, v.col || 0)));
}

// A scroll bar along one edge: its track, and a thumb as long as the part shown is of the whole, `at` along it.
function scrollBar(cv, x, y, length, across, shown, whole, at) {
  cv.rect(x, y, across ? length : SCROLL_BAR, across ? SCROLL_BAR : length, '#F0F0F0', { 'class': 'pv-scrollbar' });
  var thumb = clamp(whole > 0 ? length * shown / whole : length, Math.min(length, 16), length);
  var start = clamp(whole > 0 ? length * at / whole : 0, 0, length - thumb);
  if (across) cv.rect(x + start + 1, y + 2, thumb - 2, SCROLL_BAR - 4, '#B8B8B8');
  else cv.rect(x + 2, y + start + 1, SCROLL_BAR - 4, thumb - 2, '#B8B8B8');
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

// A size attribute as CSS ("110" is 110px, "50%" stays a percentage); '' for none.
function cssSize(text) {
  var size = parseSize(text, null);
  return size.value === null ? '' : size.value + (size.percent ? '%' : 'px');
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

// --- What a screen reader is told: a name, a table of the values, the selected cell.

// The table view runs the document's rows down unless rotated; the charts follow the transposition too.
function transposedOf(st, m) {
  return m.view === 'table' ? !!m.rotated : !!st.styles.IsTransposed !== !!m.rotated;
}
function labelOf(text, i) { return str(text).trim() ? str(text) : String(i + 1); }

function describe(model) {
  var st = model.style || defaultStyle(), doc = model.doc || emptyDocument();
  var d = extractData(doc, transposedOf(st, model));
  var cls = model.view === 'table' ? 'TABLE' : String(model.chartClass || st.chartClass || 'BAR CHART').toUpperCase();
  return { st: st, doc: doc, d: d, cls: cls, cats: d.categories.map(labelOf), sers: d.seriesNames.map(labelOf) };
}

// The author's axis title; else the class, what is measured by what, and the first few series and categories.
function chartName(model) {
  var x = describe(model), d = x.d, axes = x.st.axes, table = x.cls === 'TABLE';
  var title = str(axes.yAxis.Title).trim() || str(axes.xAxis.Title).trim();
  if (title) return title;
  var by = [d.categoryTitle, d.seriesTitle].filter(Boolean).join(' and ');
  var list = function (word, names) {
    var more = names.length > 5 ? ' and ' + (names.length - 5) + ' more' : '';
    return names.length ? word + ' ' + names.slice(0, 5).join(', ') + more : '';
  };
  var heading = [d.valueTitle, by].filter(Boolean).join(' by ');
  return [x.cls.charAt(0) + x.cls.slice(1).toLowerCase() + (heading ? ': ' + heading : ''),
    list(table ? 'columns' : 'series', x.sers), list(table ? 'rows' : 'categories', x.cats)].filter(Boolean).join('; ');
}

// The hidden table: a row per category headed by its label, a column per series; values as the table view
// shows them. The corner names what the rows are, so that no header cell is empty.
function dataTable(model) {
  var x = describe(model), d = x.d, fmt = x.st.formats.tableFormat;
  var value = function (s, k) { return formatValue(fmt, cellText(x.doc, rowOf(d, s, k), colOf(d, s, k))); };
  var corner = str(d.categoryTitle).trim() ? d.categoryTitle : x.cls === 'TABLE' ? 'Row' : 'Category';
  return { caption: chartName(model), head: [corner].concat(x.sers), rows: d.cats.map(function (k) {
    return [x.cats[k]].concat(d.sers.map(function (s) { return value(s, k); }));
  }) };
}

// "North, Q1: 10" for the document's row and column.
function cellLabel(doc, st, r, c) {
  return labelOf(doc.rows[r], r) + ', ' + labelOf(colLabel(doc, c), c) + ': ' +
    formatValue(st.formats.tableFormat, cellText(doc, r, c));
}

var internals = {
  chartName: chartName, dataTable: dataTable, cellLabel: cellLabel, palette: PALETTE, paletteNumber: paletteNumber,
  decodePercent: decodePercent, parseDecimal: parseDecimal, parseContents: parseContents, readContents: readContents,
  colCount: colCount, cellText: cellText, parseStyle: parseStyle, formatValue: formatValue, niceTicks: niceTicks,
  numberText: numberText, extractData: extractData, renderChart: renderChart, parseMenu: parseMenu,
  builtinMenu: builtinMenu, parseEvents: parseEvents, parseSize: parseSize, cssSize: cssSize, parseIndex: parseIndex,
  eventUrl: eventUrl, applyAction: applyAction
};

// --- Browser: a controller per chart element.

var MARKS = '.pv-bar,.pv-slice,.pv-point,.pv-area,.pv-cell', uid = 0, charts = [];
// Read by screen readers, never seen.
var SR_ONLY = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;overflow:hidden;' +
  'clip:rect(0,0,0,0);white-space:nowrap';

// Into `e` when given: the chart keeps one SVG element, so that the keyboard focus survives a redraw.
function materialise(n, e) {
  e = e || document.createElementNS('http://www.w3.org/2000/svg', n.tag);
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
  this.tip = div('pv-tip', help + 'pointer-events:none;padding:2px 5px;border:1px solid #808080;white-space:pre-wrap', el);
  this.error = div('pv-error', help + 'left:8px;top:8px;color:#A00000', el);
  this.live = div('pv-live', SR_ONLY, el);
  this.tip.setAttribute('aria-hidden', 'true');
  this.live.setAttribute('aria-live', 'polite');
  (this.scheme = matchMedia('(prefers-color-scheme: dark)')).addEventListener('change', function () { self.redraw(); });
  this.read();
  this.bind();
  this.redraw();
  // The chart follows its container: a size in percent, and a width narrower than the chart's own.
  if (typeof ResizeObserver === 'function') {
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
    view: 'chart', rotated: false, threeD: !!this.style.styles.bIs3D, origin: this.style.styles.scrollOrigin, table: {} };
};

// A scrolled chart: how many categories it has and shows, and where its window starts; null when it does not
// scroll (scrolling off, every category shown, or the table view, which has its own scroll bars).
Chart.prototype.scrolling = function () {
  var S = this.style.styles, s = this.state, extent = S.scrollExtent;
  var count = transposedOf(this.style, s) ? colCount(this.doc) : this.doc.rows.length;
  if (this.isTable() || !(extent > 0) || extent >= count) return null;
  return { count: count, extent: extent, start: scrollStart(s.origin, extent, count), delta: Math.max(1, S.scrollDelta) };
};

// Moves the window `steps` deltas on (back when negative), or to one end (steps Infinity or -Infinity); false when
// it did not move.
Chart.prototype.scroll = function (steps) {
  var w = this.scrolling();
  if (!w) return false;
  var to = scrollStart(Math.abs(steps) === Infinity ? (steps > 0 ? w.count : 0) : w.start + steps * w.delta, w.extent, w.count);
  if (to === w.start) return false;
  this.state.origin = to;
  this.redraw();
  this.live.textContent = 'Showing ' + (to + 1) + ' to ' + (to + w.extent) + ' of ' + w.count;
  return true;
};

// The visible scroll controls of layout 1 (a strip under the chart) or 2 (a strip at its right), or none.
Chart.prototype.scroller = function (w) {
  var self = this, layout = w ? this.style.styles.scrollLayout : 0, across = layout === 1;
  if (layout !== 1 && layout !== 2) { if (this.bar) this.bar.style.display = 'none'; return [0, 0]; }
  var css = 'position:absolute;display:flex;align-items:center;justify-content:center;gap:6px;font:12px sans-serif;';
  if (!this.bar) {
    this.bar = div('pv-scroll', css, this.el);
    this.bar.buttons = [-1, 1].map(function (dir) {
      var b = self.bar.appendChild(document.createElement('button'));
      b.type = 'button';
      b.className = dir < 0 ? 'pv-scroll-back' : 'pv-scroll-on';
      b.style.cssText = 'min-width:22px;padding:0 4px';
      b.addEventListener('click', function () { self.scroll(dir); });
      return b;
    });
    this.bar.range = this.bar.insertBefore(document.createElement('span'), this.bar.buttons[1]);
  }
  var bar = this.bar, size = across ? [0, 24] : [28, 0];
  bar.style.cssText = css + 'flex-direction:' + (across ? 'row;position:relative;height:24px' : 'column;top:0;bottom:0;right:0;width:28px');
  bar.buttons[0].textContent = across ? '\u25C0' : '\u25B2';
  bar.buttons[1].textContent = across ? '\u25B6' : '\u25BC';
  bar.buttons[0].setAttribute('aria-label', 'Earlier categories');
  bar.buttons[1].setAttribute('aria-label', 'Later categories');
  bar.buttons[0].disabled = w.start <= 0;
  bar.buttons[1].disabled = w.start + w.extent >= w.count;
  bar.range.textContent = across ? (w.start + 1) + '\u2013' + (w.start + w.extent) + ' / ' + w.count : '';
  return size;
};
Chart.prototype.clamp = function (i, count) { return i >= 0 && i < count ? i : -1; };

// A percentage is left to the page's layout and measured; an auto height gives the default. In a narrower container
// (a phone) a chart is drawn anew at the width there is, its height in proportion, so that its text keeps its size.
Chart.prototype.size = function () {
  var el = this.el, w = this.width, h = this.height, cs = getComputedStyle(el), pad = parseFloat(cs.paddingLeft) + parseFloat(cs.paddingRight);
  el.style.width = w.value + (w.percent ? '%' : 'px');
  el.style.maxWidth = 'calc(100% - ' + (pad + el.offsetWidth - el.clientWidth) + 'px)';
  el.style.height = h.percent ? h.value + '%' : 'auto';
  var inner = el.clientWidth - pad;
  if (!w.percent && inner > 0 && inner < w.value)
    return [inner, h.percent ? el.clientHeight || 300 : Math.max(1, Math.round(h.value * inner / w.value))];
  return [w.percent ? el.clientWidth || 400 : w.value, h.percent ? el.clientHeight || 300 : h.value];
};

Chart.prototype.redraw = function () {
  var el = this.el, s = this.state, size = this.size(), tree, w = this.scrolling(), room = this.scroller(w);
  var model = { chartClass: this.style.chartClass, style: this.style, doc: this.doc, width: size[0] - room[0],
    height: size[1] - room[1], row: s.row, col: s.col, rotated: s.rotated, threeD: s.threeD, view: s.view, uid: this.uid,
    origin: w ? w.start : s.origin, table: this.isTable() ? s.table : null, dark: this.scheme.matches };
  try {
    tree = renderChart(model);
  } catch (e) {
    console.warn('Plotvane: chart "' + this.id + '" could not be drawn: ' + (e && e.message));
    this.fault = this.fault || 'drawing failed';
    tree = renderChart({ width: model.width, height: model.height, uid: this.uid });
  }
  var svg = el.querySelector('svg.pv-svg');
  if (svg) svg.textContent = '';
  svg = this.svg = materialise(tree, svg);
  if (!svg.parentNode) el.insertBefore(svg, el.firstChild);
  svg.setAttribute('tabindex', '0');
  svg.style.cssText = 'display:block;outline:none;height:auto;width:calc(100% - ' + room[0] + 'px);max-width:' + model.width + 'px';
  this.look = model.dark && darkStyles(this.style) || this.style.styles;
  // The scroll strip lies outside the drawing: it takes the chart's ground, native buttons their scheme.
  if (this.bar) this.bar.style.cssText += ';background:' + this.look.BackgroundColor + ';color:' + this.look.ForegroundColor +
    ';color-scheme:' + (this.look === this.style.styles ? 'normal' : 'dark');
  var table = dataTable(model), key = JSON.stringify(table);
  if (key !== this.tableKey) this.tabulate(table);
  this.tableKey = key;
  this.drawn = size.join();
  this.error.textContent = this.fault ? 'The chart data could not be read.' : '';
  this.error.style.display = this.fault ? 'block' : 'none';
  this.tip.style.display = 'none';
  var states = { 'selected-row': s.row < 0 ? '' : s.row, 'selected-col': s.col < 0 ? '' : s.col, view: s.view,
    rotated: s.rotated, '3d': s.threeD, 'scroll-origin': w ? w.start : '', ready: 1 };
  for (var k in states) el.setAttribute('data-pv-' + k, String(states[k]));
};

Chart.prototype.select = function (row, col) {
  var r = this.clamp(row == null ? -1 : +row, this.doc.rows.length), c = this.clamp(col == null ? -1 : +col, colCount(this.doc));
  if (r === this.state.row && c === this.state.col) return;
  this.state.row = r;
  this.state.col = c;
  this.redraw();
  this.live.textContent = r < 0 || c < 0 ? '' : cellLabel(this.doc, this.style, r, c);
  this.fire('OnSelect', r, c);
};

// A mouse click on a value and Enter on the selected one.
Chart.prototype.click = function (row, col, ev) {
  if (this.isTable()) this.pick(row, col, ev || {});
  else this.select(row, col);
  this.fire('OnClick', row, col);
};

// --- The table view's handling: selection by style and mode, label clicks, moving and sizing rows and columns,
// scrolling with fixed rows and columns.

// Whether the table view is shown: the chart's class, or the "Show data" action.
Chart.prototype.isTable = function () {
  return this.state.view === 'table' || String(this.style.chartClass).toUpperCase() === 'TABLE';
};

// The table view's shape: display rows and columns (rotated, the document's columns run down) and the fixed ones.
Chart.prototype.grid = function () {
  var S = this.style.styles, swap = this.state.rotated, rows = this.doc.rows.length, cols = colCount(this.doc);
  return { R: swap ? cols : rows, C: swap ? rows : cols, FR: Math.max(0, S.FixedRows), FC: Math.max(0, S.FixedCols), swap: swap };
};

// A click on a cell: "None" selects nothing; one cell, row or column, or with Multiple several ("Windows/NT": each
// click adds or takes away, "Extended": Ctrl adds or takes away, Shift adds the range from the last click).
Chart.prototype.pick = function (row, col, ev) {
  var S = this.style.styles, mode = S.SelectionMode, t = this.state.table;
  if (mode < 1 || mode > 3) return;
  var key = function (r, c) { return mode === 1 ? ',' + c : mode === 2 ? r + ',' : r + ',' + c; };
  var multi = S.MultipleSelection, toggle = multi && (!S.ExtendedSelection || ev.ctrlKey || ev.metaKey);
  if (multi && S.ExtendedSelection && ev.shiftKey && t.anchor) {
    var picked = {}, a = t.anchor;
    for (var r = Math.min(a[0], row); r <= Math.max(a[0], row); r++)
      for (var c = Math.min(a[1], col); c <= Math.max(a[1], col); c++) picked[key(r, c)] = true;
    t.picked = picked;
  } else if (toggle) {
    t.picked = t.picked || {};
    if (this.state.row >= 0 && this.state.col >= 0 && !Object.keys(t.picked).length) t.picked[key(this.state.row, this.state.col)] = true;
    if (t.picked[key(row, col)]) delete t.picked[key(row, col)]; else t.picked[key(row, col)] = true;
    t.anchor = [row, col];
  } else {
    t.picked = null;
    t.anchor = [row, col];
  }
  this.select(row, col);
  this.redraw();
};

// A click on a row's or column's label: per OnRowClick and OnColClick, 1 selects that row or column, 2 sorts the
// columns by that row or the rows by that column (again: the other way round).
Chart.prototype.labelClick = function (across, index) {
  var S = this.style.styles, g = this.grid(), t = this.state.table, action = across ? S.OnColClick : S.OnRowClick;
  var docRow = g.swap === across ? index : this.state.row, docCol = g.swap === across ? this.state.col : index;
  if (action === 1) return this.select(docRow, docCol);
  if (action !== 2) return;
  var same = t.sort && t.sort.across === across && t.sort.index === index, desc = same ? !t.sort.desc : false, doc = this.doc;
  var value = function (i) {
    var r = across ? i : index, c = across ? index : i, text = g.swap ? cellText(doc, c, r) : cellText(doc, r, c), n = parseDecimal(text);
    return n === null ? text : n;
  };
  var list = [], count = across ? g.R : g.C;
  for (var i = 0; i < count; i++) list.push(i);
  // Numbers before texts; the document's order among equals.
  list.sort(function (a, b) {
    var x = value(a), y = value(b), kind = (typeof x === 'number' ? 0 : 1) - (typeof y === 'number' ? 0 : 1);
    var by = kind || (x < y ? -1 : x > y ? 1 : 0);
    return (desc ? -by : by) || a - b;
  });
  t.sort = { across: across, index: index, desc: desc };
  if (across) t.rowOrder = list; else t.colOrder = list;
  this.redraw();
};

// Moves a row or column before another one's place in the visitor's order.
Chart.prototype.moveLine = function (across, from, to) {
  var g = this.grid(), t = this.state.table, key = across ? 'colOrder' : 'rowOrder', count = across ? g.C : g.R;
  var list = t[key] && t[key].length === count ? t[key].slice() : Array.apply(null, Array(count)).map(function (x, i) { return i; });
  var a = list.indexOf(from), b = list.indexOf(to);
  if (a < 0 || b < 0 || a === b) return;
  list.splice(b, 0, list.splice(a, 1)[0]);
  t[key] = list;
  this.redraw();
};

// Scrolls the table by rows and columns, keeping within it; false when it did not move.
Chart.prototype.scrollTable = function (rows, cols) {
  var g = this.grid(), t = this.state.table, row = clamp((t.row || 0) + rows, 0, Math.max(0, g.R - g.FR - 1));
  var col = clamp((t.col || 0) + cols, 0, Math.max(0, g.C - g.FC - 1));
  if (row === (t.row || 0) && col === (t.col || 0)) return false;
  t.row = row;
  t.col = col;
  this.redraw();
  return true;
};

// How many rows (columns) after the fixed ones the drawn table shows.
Chart.prototype.shownLines = function (across) {
  var g = this.grid(), seen = {}, n = 0;
  this.svg.querySelectorAll(across ? '.pv-collabel,.pv-cell' : '.pv-rowlabel,.pv-cell').forEach(function (e) {
    var i = e.classList.contains('pv-cell') ? +e.getAttribute(g.swap === across ? 'data-row' : 'data-col') : +e.getAttribute('data-index');
    if (!seen[i]) { seen[i] = true; n++; }
  });
  return Math.max(1, n - (across ? g.FC : g.FR));
};

// The arrows in the table view step through the rows and columns as shown (sorted or moved), keeping the selected
// cell in view. `step`: by document row and column.
Chart.prototype.stepTable = function (step) {
  var g = this.grid(), t = this.state.table, s = this.state, at = g.swap ? [s.col, s.row] : [s.row, s.col];
  var by = g.swap ? [step[1], step[0]] : step;
  var move = function (i, n, order, count) {
    var p = order ? order.indexOf(i) : i;
    p = clamp(p < 0 ? 0 : p + n, 0, count - 1);
    return order ? order[p] : p;
  };
  var r = move(at[0], by[0], t.rowOrder, g.R), c = move(at[1], by[1], t.colOrder, g.C);
  this.select(g.swap ? c : r, g.swap ? r : c);
  this.reveal();
};

// Scrolls so that the selected cell is in view.
Chart.prototype.reveal = function () {
  var g = this.grid(), t = this.state.table, s = this.state, moved = false;
  [[false, g.swap ? s.col : s.row, g.FR, 'row', t.rowOrder], [true, g.swap ? s.row : s.col, g.FC, 'col', t.colOrder]].forEach(function (x) {
    var at = x[4] ? x[4].indexOf(x[1]) : x[1], first = t[x[3]] || 0, shown = this.shownLines(x[0]);
    if (at < x[2]) return;
    if (at - x[2] < first) t[x[3]] = at - x[2];
    else if (at - x[2] >= first + shown) t[x[3]] = at - x[2] - shown + 1;
    moved = moved || t[x[3]] !== first;
  }, this);
  if (moved) this.redraw();
};

// A table keeps its width whatever its style says: a clipped box around it hides it.
Chart.prototype.tabulate = function (t) {
  var box = div('pv-table', SR_ONLY), table = box.appendChild(document.createElement('table'));
  var cell = function (tr, text, scope) {
    var c = tr.appendChild(document.createElement(scope ? 'th' : 'td'));
    c.textContent = text;
    if (scope) c.scope = scope;
  };
  box.hidden = !t.rows.length;
  table.createCaption().textContent = t.caption;
  var head = table.createTHead().insertRow(), body = table.createTBody();
  t.head.forEach(function (h) { cell(head, h, 'col'); });
  t.rows.forEach(function (r) {
    var tr = body.insertRow();
    r.forEach(function (v, i) { cell(tr, v, i ? '' : 'row'); });
  });
  if (this.table) this.el.replaceChild(box, this.table); else this.el.insertBefore(box, this.svg.nextSibling);
  this.table = box;
};

Chart.prototype.action = function (name) {
  var upper = str(name).trim().toUpperCase(), next = applyAction(this.state, upper, this.doc.rows.length);
  if (upper === 'REFRESH') this.read();
  else if (!next) return console.warn('Plotvane: unknown chart action "' + name + '"');
  var moved = next && next.row !== this.state.row, was = this.state;
  var turned = next && (next.view !== was.view || next.rotated !== was.rotated || next.threeD !== was.threeD);
  if (next) this.state = next;
  this.redraw();
  if (moved) this.fire('OnSelect', next.row, next.col);
  if (turned) this.fire('OnViewChange', next.row, next.col);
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
  var hit = function (e) {
    var m = e && e.closest ? e.closest(MARKS) : null;
    return m && el.contains(m) && !(self.menu && self.menu.contains(m)) ? m : null;
  };
  // `near`, off a value or on an area of a chart: the nearest value within 9 pixels, by rings of probes 3 pixels apart.
  var weak = function (m) { return !m || /area/.test(m.getAttribute('class')); };
  var markAt = function (ev, near) {
    var m = hit(ev.target), r = 3, a, e;
    for (; near && r < 10 && weak(m) && !self.isTable() && self.svg.contains(ev.target); r += 3) {
      for (a = 0; a < 6.2 && weak(e = hit(document.elementFromPoint(ev.clientX + r * Math.cos(a), ev.clientY + r * Math.sin(a)))); a += 0.785);
      if (a < 6.2) { m = e; break; }
    }
    return m ? [m, +m.getAttribute('data-row'), +m.getAttribute('data-col')] : null;
  };
  var onDown = function () { return self.style.styles.tipStyle === 1; };
  el.addEventListener('mousemove', function (ev) {
    // Over a table label: a sizing cursor at its far edge, a moving one elsewhere, as the table styles allow.
    var over = ev.target && ev.target.closest ? ev.target.closest('.pv-collabel,.pv-rowlabel') : null, S = self.style.styles, cursor = '';
    if (over) {
      var across = over.classList.contains('pv-collabel'), box = over.getBoundingClientRect();
      if (across ? ev.clientX > box.right - 5 && S.bresizableCols : ev.clientY > box.bottom - 5 && S.bresizableRows) cursor = across ? 'col-resize' : 'row-resize';
      else if (across ? S.bmoveableCols : S.bmoveableRows) cursor = 'grab';
    }
    el.style.cursor = cursor;
    var m = markAt(ev, true), key = m ? m[1] + ',' + m[2] : '';
    if (!m) tip.style.display = 'none';
    else if (!onDown() || tip.style.display !== 'none') self.showTip(m[1], m[2], ev.clientX, ev.clientY);
    if (key !== self.hovered && (self.hovered = key)) self.fire('OnMouseOver', m[1], m[2]);
  });
  el.addEventListener('mouseleave', function () { tip.style.display = 'none'; self.hovered = ''; });
  el.addEventListener('dblclick', function (ev) {
    var m = markAt(ev);
    if (m) self.fire('OnDblClick', m[1], m[2]);
  });
  // The wheel scrolls a scrolled chart, and the page once the window is at its end.
  el.addEventListener('wheel', function (ev) {
    var by = ev.deltaY || ev.deltaX, across = ev.shiftKey || !ev.deltaY, dir = by > 0 ? 1 : -1;
    if (!by) return;
    if (self.isTable() ? self.scrollTable(across ? 0 : 3 * dir, across ? dir : 0) : self.scroll(dir)) ev.preventDefault();
  }, { passive: false });
  el.addEventListener('mousedown', function (ev) {
    var m = markAt(ev, true);
    if (m && onDown() && ev.button === 0) self.showTip(m[1], m[2], ev.clientX, ev.clientY);
    // In the table view a label can be dragged: by its far edge to size its row or column, else onto another label
    // to move it there (as the table styles allow).
    var label = ev.target && ev.target.closest ? ev.target.closest('.pv-collabel,.pv-rowlabel') : null, S = self.style.styles;
    if (!label || ev.button !== 0) return;
    var across = label.classList.contains('pv-collabel'), box = label.getBoundingClientRect();
    var edge = across ? ev.clientX > box.right - 5 && S.bresizableCols : ev.clientY > box.bottom - 5 && S.bresizableRows;
    if (!edge && !(across ? S.bmoveableCols : S.bmoveableRows)) return;
    self.drag = { across: across, index: +label.getAttribute('data-index'), edge: edge, x: ev.clientX, y: ev.clientY,
      size: across ? box.width : box.height, k: self.svg.viewBox.baseVal.width / self.svg.getBoundingClientRect().width || 1 };
    ev.preventDefault();
  });
  document.addEventListener('mouseup', function (ev) {
    var d = self.drag, t = self.state.table;
    self.drag = null;
    if (!d) return;
    var by = d.across ? ev.clientX - d.x : ev.clientY - d.y;
    self.dragged = Math.abs(by) > 3 || Math.abs(d.across ? ev.clientY - d.y : ev.clientX - d.x) > 3;
    if (!self.dragged) return;
    if (d.edge) {
      var key = d.across ? 'colWidths' : 'rowHeights';
      t[key] = t[key] || {};
      t[key][d.index] = Math.max(8, Math.round((d.size + by) * d.k));
      return self.redraw();
    }
    var onto = ev.target && ev.target.closest ? ev.target.closest(d.across ? '.pv-collabel' : '.pv-rowlabel') : null;
    if (onto && el.contains(onto)) self.moveLine(d.across, d.index, +onto.getAttribute('data-index'));
  });
  el.addEventListener('click', function (ev) {
    var m = markAt(ev);
    if (m) self.click(m[1], m[2], ev);
    var label = ev.target && ev.target.closest ? ev.target.closest('.pv-collabel,.pv-rowlabel') : null;
    if (label && !self.dragged) self.labelClick(label.classList.contains('pv-collabel'), +label.getAttribute('data-index'));
    self.dragged = false;
  });
  el.addEventListener('contextmenu', function (ev) {
    var box = el.getBoundingClientRect();
    // The browser's own menu never covers ours.
    if (self.menu && self.menu.contains(ev.target)) ev.preventDefault();
    else if (self.popup(ev.clientX - box.left, ev.clientY - box.top)) ev.preventDefault();
  });
  var ring = function (ev) {
    var on = ev.type === 'focusin' && ev.target === self.svg;
    el.style.outline = on ? '2px solid #1A5FB4' : '';
    if (on) self.hint(); else tip.style.display = 'none';
  };
  el.style.outlineOffset = '2px';
  el.addEventListener('focusin', ring);
  el.addEventListener('focusout', ring);
  // Left and Right step through the categories, Up and Down through the series; the table view follows its grid.
  el.addEventListener('keydown', function (ev) {
    if (ev.target !== self.svg || ev.defaultPrevented || ev.altKey || ev.ctrlKey || ev.metaKey) return;
    var s = self.state, step = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[ev.key];
    if (step && (self.isTable() ? !s.rotated : transposedOf(self.style, s))) step.reverse();
    if (step && self.isTable()) self.stepTable(step);
    else if (step) self.select(clamp(s.row + step[0], 0, self.doc.rows.length - 1), clamp(s.col + step[1], 0, colCount(self.doc) - 1));
    else if (self.isTable() && /^Page(Up|Down)$/.test(ev.key)) {
      // A page of rows at a time.
      self.scrollTable((ev.key === 'PageUp' ? -1 : 1) * self.shownLines(false), 0);
    } else if (ev.key === 'Enter' && s.row >= 0 && s.col >= 0) self.click(s.row, s.col);
    else if (self.scrolling() && /^(PageUp|PageDown|Home|End)$/.test(ev.key)) {
      // A scrolled chart moves its window by its delta, or to either end.
      self.scroll({ PageUp: -1, PageDown: 1, Home: -Infinity, End: Infinity }[ev.key]);
    } else if (ev.key === 'ContextMenu' || (ev.shiftKey && ev.key === 'F10')) {
      // At the selected value, else near the corner; a chart without a menu leaves the browser's.
      var box = el.getBoundingClientRect(), at = self.svg.querySelector('[data-row="' + s.row + '"][data-col="' + s.col + '"]');
      var b = at ? at.getBoundingClientRect() : { left: box.left + 8, top: box.top + 8, width: 0, height: 0 };
      if (!self.popup(b.left - box.left + b.width / 2, b.top - box.top + b.height / 2)) return;
    } else return;
    ev.preventDefault();
    self.hint();
  });
};

// A document cell's tip at (x, y) in the window, within the chart.
Chart.prototype.showTip = function (row, col, x, y) {
  var tip = this.tip, box = this.el.getBoundingClientRect(), doc = this.doc, bg = this.look.TagColor;
  tip.textContent = str(doc.rows[row]) + ', ' + colLabel(doc, col) + ': ' + cellText(doc, row, col);
  tip.style.cssText += ';display:block;left:0;background:' + bg + ';color:' + (luminance(bg) < 0.5 ? '#FFF' : '#000');
  tip.style.left = Math.max(0, Math.min(x - box.left + 12, this.el.clientWidth - tip.offsetWidth)) + 'px';
  tip.style.top = Math.round(y - box.top + 12) + 'px';
};

// With the keyboard's focus: the selected value's tip (else the first's, where the arrows start).
Chart.prototype.hint = function () {
  var s = this.state, svg = this.svg, r = Math.max(0, s.row), c = Math.max(0, s.col), b;
  var m = svg.querySelector('[data-row="' + r + '"][data-col="' + c + '"]');
  if (!m || this.menu || document.activeElement !== svg || !svg.matches(':focus-visible')) return;
  b = m.getBoundingClientRect();
  this.showTip(r, c, b.left + b.width / 2, b.top + b.height / 2);
};

// Opens the chart's menu at (x, y) in the chart; false when it has none.
Chart.prototype.popup = function (x, y) {
  var items = !this.hasMenu || !this.style.styles.HasPopupMenu ? [] : this.useMenu ? parseMenu(this.menuText) : builtinMenu();
  if (items.length) this.openMenu(items, x, y);
  return items.length > 0;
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
  // Within the focused item's own menu the arrows, Home and End move and Enter or Space chooses; Right opens
  // a submenu, Left or Escape closes it; Escape or Tab in the top menu gives the focus back to the chart.
  this.onKey = function (ev) {
    var is = function (e, cls) { return e.classList.contains(cls); }, item = document.activeElement, k = ev.key;
    var on = menu.contains(item) && is(item, 'pv-menu-item'), level = on ? item.parentNode : menu;
    var opener = level !== menu && level.parentNode, list = [].filter.call(level.children, function (e) { return is(e, 'pv-menu-item'); });
    var i = list.indexOf(item), n = list.length;
    var to = { ArrowDown: (i + 1) % n, ArrowUp: (Math.max(i, 0) + n - 1) % n, Home: 0, End: n - 1 }[k];
    if (to !== undefined) { if (n) list[to].focus(); }
    else if (on && is(item, 'pv-has-submenu') && /^(ArrowRight|Enter| )$/.test(k)) {
      item.pvShow(true);
      if ((to = item.lastChild.querySelector('.pv-menu-item'))) to.focus();
    } else if (opener && /^(ArrowLeft|Escape)$/.test(k)) { opener.pvShow(false); opener.focus(); }
    else if (k === 'Escape' || k === 'Tab') self.closeMenu(true);
    else if (on && /^(Enter| )$/.test(k)) {
      item.click();
      if (!self.menu && document.activeElement === document.body) self.svg.focus();
    } else return;
    ev.preventDefault();
  };
  this.onOutside = function (ev) { if (!menu.contains(ev.target)) self.closeMenu(); };
  document.addEventListener('keydown', this.onKey, true);
  document.addEventListener('mousedown', this.onOutside, true);
  if (menu.querySelector('.pv-menu-item')) menu.querySelector('.pv-menu-item').focus();
};

Chart.prototype.closeMenu = function (refocus) {
  if (!this.menu) return;
  document.removeEventListener('keydown', this.onKey, true);
  document.removeEventListener('mousedown', this.onOutside, true);
  this.el.removeChild(this.menu);
  this.menu = null;
  if (refocus) this.svg.focus();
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
      e.setAttribute('aria-haspopup', 'menu');
      e.setAttribute('aria-expanded', 'false');
      sub = e.appendChild(buildMenu(item.items, choose));
      sub.style.cssText += ';left:100%;top:-3px;display:none';
    }
    var hover = e.pvShow = function (on) {
      e.style.background = on ? '#DDE6F5' : '';
      if (sub) sub.style.display = on ? 'block' : 'none';
      if (sub) e.setAttribute('aria-expanded', String(on));
      if (on) e.focus();
    };
    e.addEventListener('focus', function () { e.style.background = '#DDE6F5'; });
    e.addEventListener('blur', function () { e.style.background = ''; });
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

// A button's size comes as data attributes, not a style attribute, which a page's content security policy may refuse.
function sizeButton(button) {
  var width = cssSize(button.getAttribute('data-width')), height = cssSize(button.getAttribute('data-height'));
  if (width) button.style.width = width;
  if (height) button.style.height = height;
}

var api = {
  init: function () {
    Array.prototype.forEach.call(document.querySelectorAll('.pv-chart'), setUp);
    Array.prototype.forEach.call(document.querySelectorAll('button.pv-button'), sizeButton);
  },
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
