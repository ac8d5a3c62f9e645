// What a web site receives: one small file that fetches nothing from anywhere.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const source = fs.readFileSync(path.join(__dirname, '../../../install/runtime/plotvane.js'), 'latin1');

// Every style member drawn, the screen reader's view, scrolling, the table view's handling by mouse and
// keyboard, fitting narrow containers and the dark preference, in one readable file a page loads at once.
test('the run-time stays under 128 KB unminified', () => {
  assert.ok(source.length < 128 * 1024, `plotvane.js is ${source.length} bytes`);
});

test('the run-time names no address but the SVG namespace and loads nothing', () => {
  const addresses = (source.match(/\b(?:https?:)?\/\/[\w.-]+\.[a-z]{2,}[^\s'"]*/gi) || [])
    .filter((address) => !address.startsWith('http://www.w3.org/'));
  assert.deepEqual(addresses, []);
  for (const loader of ['fetch(', 'XMLHttpRequest', 'importScripts', 'import(', '.src =', 'sendBeacon', 'WebSocket'])
    assert.ok(!source.includes(loader), `plotvane.js uses ${loader}`);
});
