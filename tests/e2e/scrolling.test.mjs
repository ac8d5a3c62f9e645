// A chart whose style scrolls its data: the run-time shows a window of categories and moves it by
// the style's delta with its buttons, the keyboard and the wheel.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { repoRoot } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug'];
const contents = '<xml><rows>Month' + months.map((m) => `<row>${m}</>`).join('') + '</><cols>Shop<col>Visits</></><data>Count' +
  months.map((m, i) => `<value>${10 + i}</>`).join('') + '</></>';

function chartDiv(id, layout) {
  const style = '<XML>\r\n<CHART CLASS="BAR CHART"/>\r\n' +
    `<STYLES scrollOrigin="0" scrollExtent="3" scrollDelta="2" scrollLayout="${layout}"/>\r\n</>\r\n`;
  return `<div id="${id}" class="pv-chart" data-width="420" data-height="300" data-style="${escape(style)}" ` +
    `data-contents="${escape(contents)}"></div>`;
}

let folder, server, browser, context;

before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), 'pv-scroll-'));
  mkdirSync(path.join(folder, 'plotvane'));
  copyFileSync(path.join(repoRoot, 'install/runtime/plotvane.js'), path.join(folder, 'plotvane/plotvane.js'));
  writeFileSync(path.join(folder, 'index.html'), '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Scrolling</title>' +
    '<link rel="icon" href="data:,"></head><body>' + chartDiv('Across', 1) + chartDiv('Down', 2) + chartDiv('Keys', 0) +
    '<script src="plotvane/plotvane.js"></script></body></html>');
  server = await startStaticServer(folder);
  browser = await launchChromium();
  context = await browser.newContext({ viewport: { width: 1000, height: 1100 } });
});

after(async () => {
  await context?.close().catch(() => {});
  await browser?.close().catch(() => {});
  await server?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// The rows the chart draws bars for, and where its window starts.
async function shown(page, id) {
  const rows = await page.$$eval(`#${id} .pv-bar`, (bars) => [...new Set(bars.map((b) => +b.getAttribute('data-row')))]);
  return { rows: rows.sort((a, b) => a - b), origin: await page.getAttribute(`#${id}`, 'data-pv-scroll-origin') };
}

describe('a scrolled chart', { timeout: 60000 }, () => {
  test('shows a window of categories and moves it with its buttons, the keyboard and the wheel', async () => {
    await withPage(context, server.url + 'index.html', ['Across', 'Down', 'Keys'], async (page) => {
      assert.deepEqual(await shown(page, 'Across'), { rows: [0, 1, 2], origin: '0' });
      assert.ok(await page.locator('#Across .pv-scroll-back').isDisabled(), 'nothing before the first month');
      await page.click('#Across .pv-scroll-on');
      assert.deepEqual(await shown(page, 'Across'), { rows: [2, 3, 4], origin: '2' }, 'on by the delta');
      assert.match(await page.textContent('#Across .pv-scroll'), /3.5 \/ 8/);

      await page.click('#Down .pv-scroll-on');
      await page.click('#Down .pv-scroll-on');
      await page.click('#Down .pv-scroll-on');
      assert.deepEqual(await shown(page, 'Down'), { rows: [5, 6, 7], origin: '5' }, 'the window stays full at the end');
      assert.ok(await page.locator('#Down .pv-scroll-on').isDisabled());

      assert.equal(await page.locator('#Keys .pv-scroll').count(), 0, 'layout 0 shows no controls');
      await page.focus('#Keys svg');
      await page.keyboard.press('End');
      assert.equal((await shown(page, 'Keys')).origin, '5');
      await page.keyboard.press('PageUp');
      assert.deepEqual(await shown(page, 'Keys'), { rows: [3, 4, 5], origin: '3' });
      await page.hover('#Keys svg');
      await page.mouse.wheel(0, -120);
      await page.waitForFunction(() => document.getElementById('Keys').getAttribute('data-pv-scroll-origin') === '1');
      await page.mouse.wheel(0, -120);
      await page.waitForFunction(() => document.getElementById('Keys').getAttribute('data-pv-scroll-origin') === '0');
    });
  });
});
