// Creates the sample site with the site wizard (PVW3D --batch) in a fresh web folder, as the README
// shows, and opens every page it made in headless Chromium: charts drawn, links that lead
// somewhere, buttons and snippets that work, and no page or console errors.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, repoRoot } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const run = promisify(execFile);
const wizard = path.join(buildDir, 'bin', 'PVW3D');

let webDir, siteDir, pages, server, browser, context;

before(async () => {
  if (!existsSync(wizard)) throw new Error(`the site wizard is missing (build it first): ${wizard}`);
  webDir = mkdtempSync(path.join(os.tmpdir(), 'plotvane-web-'));
  const { stderr } = await run(wizard, ['--batch', '--install', path.join(repoRoot, 'install'), '--web', webDir, '--type', '1'],
    { timeout: 20000 });
  assert.equal(stderr, '', 'the wizard reports nothing');
  siteDir = path.join(webDir, 'Plotvane3D');
  pages = readdirSync(siteDir).filter((name) => name.endsWith('.html')).sort();
  server = await startStaticServer(siteDir);
  browser = await launchChromium();
  context = await browser.newContext({ viewport: { width: 900, height: 700 } });
});

after(async () => {
  await context?.close().catch(() => {});
  await browser?.close().catch(() => {});
  await server?.close();
  if (webDir) rmSync(webDir, { recursive: true, force: true });
});

// The ids of the page's charts, each waited for until the run-time has drawn it.
async function drawnCharts(page) {
  const ids = await page.$$eval('div.pv-chart', (charts) => charts.map((chart) => chart.id));
  for (const id of ids) {
    await page.locator(`#${id}[data-pv-ready="1"]`).waitFor({ state: 'attached' });
    assert.equal(await page.locator(`#${id} svg.pv-svg`).count(), 1, `${id} is drawn`);
    assert.equal(await page.locator(`#${id} .pv-error:visible`).count(), 0, `${id} shows no error`);
  }
  return ids;
}

describe('the sample site made by the site wizard', { timeout: 120000 }, () => {
  test('holds the run-time beside an index page, a page per chart class, a database chart, buttons and snippets', () => {
    assert.ok(existsSync(path.join(siteDir, 'plotvane', 'plotvane.js')));
    assert.deepEqual(pages, ['area.html', 'bar.html', 'buttons.html', 'database.html', 'index.html', 'line.html',
      'pie.html', 'scatter.html', 'snippets.html', 'stock.html', 'table.html']);
    assert.ok(existsSync(path.join(siteDir, 'offices.db')), 'the database beside the page that reads it');
  });

  test('every page draws its charts without errors and links only to pages of the site', async () => {
    for (const name of pages) {
      await withPage(context, server.url + name, [], async (page) => {
        const charts = await drawnCharts(page);
        if (!['buttons.html', 'snippets.html'].includes(name)) assert.equal(charts.length, 1, `${name} holds a chart`);
        const links = await page.$$eval('a[href]', (anchors) => anchors.map((a) => a.getAttribute('href')));
        for (const href of links.filter((link) => !link.startsWith('mailto:')))
          assert.ok(pages.includes(href), `${name} links to ${href}, a page of the site`);
      });
    }
  });

  test('the index page works opened from the folder, as the README says, and is saved as a screenshot', async () => {
    await withPage(context, pathToFileURL(path.join(siteDir, 'index.html')).href, [], async (page) => {
      assert.deepEqual(await drawnCharts(page), ['Overview']);
      const folder = path.join(buildDir, 'e2e');
      mkdirSync(folder, { recursive: true });
      await page.screenshot({ path: path.join(folder, 'sample-site.png'), fullPage: true });
    });
  });

  test('the buttons drive the chart above them', async () => {
    await withPage(context, server.url + 'buttons.html', ['Sales'], async (page) => {
      const labels = await page.$$eval('button.pv-button', (buttons) => buttons.map((b) => b.textContent.replace(/\s/g, ' ')));
      assert.deepEqual(labels, ['Previous row', 'Next row', 'Rotate', 'Show data', '3D view', 'Update']);
      await page.locator('#Next').click();
      await page.locator('#Sales[data-pv-selected-row="0"]').waitFor({ state: 'attached' });
      await page.locator('#Next').click();
      await page.locator('#Sales[data-pv-selected-row="1"]').waitFor({ state: 'attached' });
      await page.locator('#Previous').click();
      await page.locator('#Sales[data-pv-selected-row="0"]').waitFor({ state: 'attached' });
      await page.locator('#Rotate').click();
      await page.locator('#Sales[data-pv-rotated="true"]').waitFor({ state: 'attached' });
    });
  });

  test('the snippets fill themselves in', async () => {
    await withPage(context, server.url + 'snippets.html', [], async (page) => {
      for (const id of ['Clock', 'Countdown', 'Modified'])
        await page.waitForFunction((sid) => document.getElementById(sid)?.textContent.trim() !== '', id);
      assert.match(await page.locator('a[href^="mailto:"]').first().getAttribute('href'), /subject=The%20sample%20site/i);
    });
  });
});
