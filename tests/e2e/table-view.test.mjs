// The table view as a visitor uses it: selecting one or several rows, scrolling with a fixed row in
// place, sorting by a column's label, moving and sizing columns by dragging their labels.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, repoRoot } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const days = Array.from({ length: 30 }, (x, i) => `Day ${i + 1}`);
const visits = days.map((x, i) => 100 + ((i * 37) % 53));
const contents = '<xml><rows>Day' + days.map((d) => `<row>${d}</>`).join('') + '</><cols>Measure<col>Visits</><col>Orders</></>' +
  '<data>Count' + days.map((d, i) => `<value>${visits[i]}</><value>${i}</>`).join('') + '</></>';
const style = '<XML>\r\n<CHART CLASS="TABLE"/>\r\n<STYLES SelectionMode="2" MultipleSelection="true" ExtendedSelection="true" ' +
  'FixedRows="1" OnColClick="2" bmoveableCols="true" bresizableCols="true" doAutoResize="false"/>\r\n</>\r\n';

let folder, server, browser, context;

before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), 'pv-table-'));
  mkdirSync(path.join(folder, 'plotvane'));
  copyFileSync(path.join(repoRoot, 'install/runtime/plotvane.js'), path.join(folder, 'plotvane/plotvane.js'));
  writeFileSync(path.join(folder, 'index.html'), '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Table</title>' +
    '<link rel="icon" href="data:,"></head><body><div id="Days" class="pv-chart" data-width="420" data-height="300" ' +
    `data-style="${escape(style)}" data-contents="${escape(contents)}"></div>` +
    '<script src="plotvane/plotvane.js"></script></body></html>');
  server = await startStaticServer(folder);
  browser = await launchChromium();
  context = await browser.newContext({ viewport: { width: 700, height: 500 } });
});

after(async () => {
  await context?.close().catch(() => {});
  await browser?.close().catch(() => {});
  await server?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// The document rows the table shows, top to bottom, and those drawn selected.
const rowsShown = (page) => page.$$eval('#Days .pv-rowlabel', (labels) => labels.map((l) => +l.getAttribute('data-index')));
const selectedRows = (page) => page.$$eval('#Days .pv-cell[data-col="0"]', (cells) =>
  cells.filter((c) => c.getAttribute('fill') === '#000080').map((c) => +c.getAttribute('data-row')).sort((a, b) => a - b));
const cell = (row, col) => `#Days .pv-cell[data-row="${row}"][data-col="${col}"]`;
const label = (name) => `#Days .pv-collabel[data-index="${name === 'Visits' ? 0 : 1}"]`;

describe('the table view', { timeout: 60000 }, () => {
  test('selects rows one, several or a range, scrolls under its fixed row and sorts by a label', async () => {
    await withPage(context, server.url + 'index.html', ['Days'], async (page) => {
      await page.click(cell(3, 1));
      assert.deepEqual(await selectedRows(page), [3]);
      await page.click(cell(5, 1), { modifiers: ['Control'] });
      assert.deepEqual(await selectedRows(page), [3, 5], 'Ctrl adds a row');
      await page.click(cell(8, 1), { modifiers: ['Shift'] });
      assert.deepEqual(await selectedRows(page), [5, 6, 7, 8], 'Shift adds the range from the last click');
      await page.click(cell(2, 0));
      assert.deepEqual(await selectedRows(page), [2], 'a plain click starts afresh');

      assert.deepEqual((await rowsShown(page)).slice(0, 3), [0, 1, 2]);
      await page.hover(cell(2, 0));
      await page.mouse.wheel(0, 120);
      // The fixed row stays; the others move on by three.
      await page.waitForFunction(() => {
        const labels = [...document.querySelectorAll('#Days .pv-rowlabel')].map((l) => l.getAttribute('data-index'));
        return labels[0] === '0' && labels[1] === '4';
      });
      await page.focus('#Days svg');
      await page.keyboard.press('PageUp');
      assert.deepEqual((await rowsShown(page)).slice(0, 2), [0, 1]);

      await page.click(label('Visits'));
      const sorted = await rowsShown(page);
      const values = sorted.map((r) => visits[r]);
      assert.deepEqual(values, [...values].sort((a, b) => a - b), 'rows by Visits, smallest first');
      await page.click(label('Visits'));
      const again = (await rowsShown(page)).map((r) => visits[r]);
      assert.deepEqual(again, [...again].sort((a, b) => b - a), 'clicked again, largest first');
    });
  });

  test('moves a column by dragging its label and sizes one by its edge', async () => {
    await withPage(context, server.url + 'index.html', ['Days'], async (page) => {
      const order = () => page.$$eval('#Days .pv-collabel', (labels) => labels.map((l) => +l.getAttribute('data-index')));
      assert.deepEqual(await order(), [0, 1]);
      const orders = await page.locator(label('Orders')).boundingBox(), visitsBox = await page.locator(label('Visits')).boundingBox();
      await page.mouse.move(orders.x + orders.width / 2, orders.y + orders.height / 2);
      await page.mouse.down();
      await page.mouse.move(visitsBox.x + 10, visitsBox.y + visitsBox.height / 2, { steps: 5 });
      await page.mouse.up();
      assert.deepEqual(await order(), [1, 0], 'Orders moved before Visits');

      const before = await page.locator(label('Visits')).boundingBox();
      await page.mouse.move(before.x + before.width - 2, before.y + before.height / 2);
      await page.mouse.down();
      await page.mouse.move(before.x + before.width + 40, before.y + before.height / 2, { steps: 5 });
      await page.mouse.up();
      const after = await page.locator(label('Visits')).boundingBox();
      assert.ok(Math.abs(after.width - (before.width + 42)) <= 2, `${before.width} -> ${after.width}`);
      mkdirSync(path.join(buildDir, 'e2e'), { recursive: true });
      await page.locator('#Days').screenshot({ path: path.join(buildDir, 'e2e', 'table-view.png') });
    });
  });
});
