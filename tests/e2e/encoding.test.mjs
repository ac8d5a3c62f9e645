// Names beyond windows-1252 from a UTF-8 file: imported with the plotvane command, put into a page,
// and read in Chromium as they were written, in the labels, the tips and the accessible table. And
// a web author's own UTF-8 page: the chart and the button the command puts into it are written in
// UTF-8 too, so that Chromium shows the names as typed, beside the author's heading.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, repoRoot } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const cities = ['Zürich', 'São Paulo', '東京', 'Łódź'];
let workDir, siteDir, server, browser, context;

// The author's page, made in UTF-8 by hand, then given a chart of the first chart's sales and a button.
function makeAuthorsPage(plotvane) {
  const contents = path.join(workDir, 'sales.xml');
  writeFileSync(contents, plotvane('import', 'text', path.join(repoRoot, 'docs/first-chart/sales.csv'), '--header', '--row-labels'));
  const page = path.join(siteDir, 'u.html');
  writeFileSync(page, '<!DOCTYPE html>\n<html lang="fr">\n<head>\n<meta charset="utf-8">\n<title>Café</title>\n' +
    '<link rel="icon" href="data:,">\n<script src="plotvane/plotvane.js" defer></script>\n</head>\n' +
    '<body>\n<main>\n<h1>Café Zürich</h1>\n</main>\n</body>\n</html>\n', 'utf8');
  plotvane('page', 'insert', page, '--class', 'chart', '--id', 'C1', '--contents', contents);
  plotvane('page', 'insert', page, '--class', 'button', '--id', 'B1', 'CHARTID=C1', 'ACTION=TABLE', 'LABEL=Données café');
}

before(async () => {
  workDir = mkdtempSync(path.join(os.tmpdir(), 'plotvane-e2e-encoding-'));
  siteDir = path.join(workDir, 'site');
  mkdirSync(path.join(siteDir, 'plotvane'), { recursive: true });
  copyFileSync(path.join(repoRoot, 'install/runtime/plotvane.js'), path.join(siteDir, 'plotvane', 'plotvane.js'));
  // As a spreadsheet program saves it: UTF-8 with a byte-order mark.
  const csv = path.join(workDir, 'cities.csv');
  writeFileSync(csv, '\ufeffCity,Visitors\n' + cities.map((city, i) => `${city},${(i + 1) * 10}`).join('\n') + '\n', 'utf8');
  const plotvane = (...args) => execFileSync(path.join(buildDir, 'bin', 'plotvane'), ['--install', path.join(repoRoot, 'install'), ...args],
    { encoding: 'buffer', env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  const contents = path.join(workDir, 'cities.xml');
  writeFileSync(contents, plotvane('import', 'text', csv, '--header', '--row-labels'));
  const source = path.join(workDir, 'source.html');
  writeFileSync(source, '<!DOCTYPE html><html><head><meta charset="windows-1252"><title>Cities</title>' +
    '<link rel="icon" href="data:,"></head><body><h1>Cities</h1></body></html>', 'latin1');
  plotvane('page', 'insert', source, '--class', 'chart', '--id', 'Cities', '--contents', contents);
  plotvane('page', 'render', source, '-o', path.join(siteDir, 'index.html'));
  makeAuthorsPage(plotvane);
  server = await startStaticServer(siteDir);
  browser = await launchChromium();
  context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
});

after(async () => {
  await context?.close().catch(() => {});
  await browser?.close().catch(() => {});
  await server?.close();
  if (workDir) rmSync(workDir, { recursive: true, force: true });
});

describe('names beyond windows-1252', { timeout: 60000 }, () => {
  test('read as written in the accessible table and the tips', async () => {
    await withPage(context, server.url + 'index.html', ['Cities'], async (page) => {
      const rowHeads = await page.locator('#Cities .pv-table tbody th').allTextContents();
      assert.deepEqual(rowHeads, cities);
      const name = await page.locator('#Cities .pv-table caption').textContent();
      assert.ok(name.includes('東京') && !name.includes('&#'), name);
      await page.locator('#Cities .pv-bar[data-row="2"][data-col="0"]').hover();
      const tip = await (await page.waitForFunction(() => {
        const t = document.querySelector('#Cities .pv-tip');
        return t && getComputedStyle(t).display !== 'none' ? t.textContent : null;
      })).jsonValue();
      assert.match(tip, /^東京, Visitors: 30$/);
    });
  });
});

describe('controls in a UTF-8 page', { timeout: 60000 }, () => {
  test('the file stays UTF-8 throughout', () => {
    const text = new TextDecoder('utf-8', { fatal: true }).decode(readFileSync(path.join(siteDir, 'u.html')));
    assert.ok(text.includes('Données&nbsp;café'), 'the button label in UTF-8');
  });

  test('Chromium shows the names as typed', async () => {
    await withPage(context, server.url + 'u.html', ['C1'], async (page) => {
      assert.equal(await page.locator('h1').textContent(), 'Café Zürich');
      const legend = await page.locator('#C1 .pv-legend').textContent();
      for (const city of ['Zürich', 'Genève']) assert.ok(legend.includes(city), legend);
      assert.ok(!legend.includes('\ufffd'), legend);
      assert.equal((await page.locator('#B1').textContent()).replace(/\u00a0/g, ' '), 'Données café');
      const columnHeads = await page.locator('#C1 .pv-table thead th').allTextContents();
      assert.ok(columnHeads.includes('Genève'), columnHeads.join('|'));
    });
  });
});
