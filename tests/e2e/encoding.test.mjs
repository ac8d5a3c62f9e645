// Names beyond windows-1252 from a UTF-8 file: imported with the plotvane command, put into a page,
// and read in Chromium as they were written, in the labels, the tips and the accessible table.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, repoRoot } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const cities = ['Zürich', 'São Paulo', '東京', 'Łódź'];
let workDir, server, browser, context;

before(async () => {
  workDir = mkdtempSync(path.join(os.tmpdir(), 'plotvane-e2e-encoding-'));
  const siteDir = path.join(workDir, 'site');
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
