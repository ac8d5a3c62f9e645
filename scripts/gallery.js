'use strict';
// The gallery's second half (scripts/gallery.sh makes the first): draws each case with the browser
// run-time as an SVG file and writes index.html, which shows the engine's PNG, the engine's SVG and
// the run-time's SVG of every case side by side.
// usage: node scripts/gallery.js GALLERY_DIR   (the folder with cases.tsv, data/ and styles/)

const fs = require('fs');
const path = require('path');
const pv = require('../install/runtime/plotvane.js');

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node scripts/gallery.js GALLERY_DIR');
  process.exit(2);
}

// The documents are in windows-1252; Node reads that name as Latin-1, which differs at 0x80-0x9F.
const CP1252_HIGH = '\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F' +
  '\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178';
function readCp1252(file) {
  return Array.from(fs.readFileSync(file), (b) => (b >= 0x80 && b < 0xA0 ? CP1252_HIGH[b - 0x80] : String.fromCharCode(b)))
    .join('');
}

function escapeXml(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// A local image the chart names, folded into the SVG: an SVG shown as an image loads nothing else.
function inlineImage(href) {
  if (/^(data:|[a-z]+:\/\/)/i.test(href)) return href;
  const file = path.resolve(dir, href.replace(/^file:\/\//i, ''));
  return fs.existsSync(file) ? 'data:image/png;base64,' + fs.readFileSync(file).toString('base64') : href;
}

// The run-time's tree: { tag, attrs, children }, text nodes with .text.
function serialise(node, depth) {
  const attrs = Object.assign({}, node.attrs);
  if (depth === 0) attrs.xmlns = 'http://www.w3.org/2000/svg';
  if (node.tag === 'image' && attrs.href) attrs.href = inlineImage(String(attrs.href));
  const open = '<' + node.tag + Object.keys(attrs).filter((k) => attrs[k] != null).map((k) => ' ' + k + '="' + escapeXml(attrs[k]) + '"').join('');
  if (node.text == null && !node.children.length) return open + '/>';
  return open + '>' + (node.text != null ? escapeXml(node.text) : '') +
    node.children.map((c) => serialise(c, depth + 1)).join('') + '</' + node.tag + '>';
}

const cases = fs.readFileSync(path.join(dir, 'cases.tsv'), 'utf8').split('\n').filter(Boolean).map((line) => {
  const [name, chartClass, data, what, status] = line.split('\t');
  return { name, chartClass, data, what, status };
});

cases.forEach((c, i) => {
  const style = pv.parseStyle(readCp1252(path.join(dir, 'styles', c.name + '.xml')));
  const contents = pv.readContents(readCp1252(path.join(dir, 'data', c.data + '.xml')));
  let svg;
  try {
    const tree = pv.renderChart({ chartClass: c.chartClass, style, doc: contents.doc, width: 400, height: 300, uid: i + 1 });
    svg = '<?xml version="1.0" encoding="UTF-8"?>\n' + serialise(tree, 0) + '\n';
  } catch (e) {
    c.browserError = String(e && e.stack || e);
  }
  if (contents.error) c.browserError = 'The run-time cannot read the document: ' + contents.error;
  if (svg) fs.writeFileSync(path.join(dir, 'browser', c.name + '.svg'), svg);
});

function picture(file, error) {
  if (error) return '<td class="error"><pre>' + escapeXml(error) + '</pre></td>';
  return fs.existsSync(path.join(dir, file)) ? '<td><a href="' + file + '"><img src="' + file + '" width="400" height="300" alt=""></a></td>'
    : '<td class="error">not drawn</td>';
}

const rows = cases.map((c) => {
  const err = path.join(dir, 'engine', c.name + '.err');
  const engineError = fs.existsSync(err) ? fs.readFileSync(err, 'latin1') : '';
  return '<tr id="' + c.name + '"><th><a href="#' + c.name + '">' + escapeXml(c.name) + '</a><p>' + escapeXml(c.what) +
    '</p><p class="files"><a href="data/' + c.data + '.xml">data</a> &middot; <a href="styles/' + c.name + '.xml">style</a></p>' +
    (engineError ? '<pre class="error">' + escapeXml(engineError) + '</pre>' : '') + '</th>' +
    picture('engine/' + c.name + '.png', c.status === 'ok' ? '' : engineError || 'the engine failed') +
    picture('engine/' + c.name + '.svg', c.status === 'ok' ? '' : engineError || 'the engine failed') +
    picture('browser/' + c.name + '.svg', c.browserError) + '</tr>';
});

fs.writeFileSync(path.join(dir, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Chart gallery</title>
<style>
body { font: 14px sans-serif; margin: 16px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 6px; vertical-align: top; }
th { text-align: left; width: 14em; font-weight: normal; }
th > a { font-weight: bold; }
thead th { font-weight: bold; position: sticky; top: 0; background: #f4f4f4; }
img { display: block; background: repeating-conic-gradient(#eee 0 25%, #fff 0 50%) 0 0 / 16px 16px; }
.files { color: #666; font-size: 12px; }
.error { color: #a00; white-space: pre-wrap; max-width: 400px; }
</style></head><body>
<h1>Chart gallery</h1>
<p>${cases.length} cases: every chart class with several kinds of data, then each style switch. Per case the engine's
PNG and SVG (<code>plotvane chart draw</code>) and the browser run-time's drawing (<code>plotvane.js</code>, as SVG), all
at 400 &times; 300 pixels. Made by <code>scripts/gallery.sh</code>.</p>
<table><thead><tr><th>case</th><th>engine PNG</th><th>engine SVG</th><th>browser run-time</th></tr></thead><tbody>
${rows.join('\n')}
</tbody></table></body></html>
`);
