// A chart shown as a picture ("Show the chart as" IMAGE): the page made by the plotvane command
// carries the chart's image and image map, which a reader without scripts sees and clicks.
import assert from 'node:assert/strict';
import { readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildSite } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const pictureChart = {
  id: 'Sales', className: 'BAR CHART', width: 420, height: 300,
  rows: ['North', 'South', 'West'], cols: ['Q1', 'Q2'], values: [10, 12, 7, 8, 5, 9],
  settings: ['DISPLAYAS=IMAGE', 'OnClickChecked=True', 'OnClickSource=detail.html'],
};
const scriptChart = {
  id: 'Share', className: 'PIE CHART', width: 300, height: 240,
  rows: ['North', 'South'], cols: ['Share'], values: [60, 40], settings: [],
};

let site, server, browser;

before(async () => {
  site = await buildSite({ title: 'Sales as a picture', intro: 'One chart as a picture, one drawn.',
    charts: [pictureChart, scriptChart], buttons: [] });
  writeFileSync(path.join(site.siteDir, 'detail.html'), '<!DOCTYPE html><title>Detail</title><link rel="icon" href="data:,"><p>Detail</p>');
  server = await startStaticServer(site.siteDir);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close().catch(() => {});
  await server?.close();
  if (site) rmSync(site.workDir, { recursive: true, force: true });
});

describe('a chart shown as a picture', { timeout: 60000 }, () => {
  test('the picture is written beside the page and loads with scripts turned off', async () => {
    assert.ok(readdirSync(site.siteDir).includes('source.html.Sales.chart.png'), readdirSync(site.siteDir).join(' '));
    const context = await browser.newContext({ javaScriptEnabled: false, viewport: { width: 1000, height: 700 } });
    try {
      await withPage(context, server.url + 'index.html', [], async (page) => {
        const image = page.locator('img#Sales');
        await image.waitFor();
        await page.waitForFunction(() => document.getElementById('Sales').complete);
        const size = await image.evaluate((img) => [img.naturalWidth, img.naturalHeight]);
        assert.deepEqual(size, [pictureChart.width, pictureChart.height]);
        const alt = await image.getAttribute('alt');
        assert.match(alt, /^Bar chart/);
        assert.match(alt, /North, South, West/);
        // The data for screen readers, and no script form of this chart.
        assert.equal(await page.locator('table.pv-table caption').first().textContent(), alt);
        assert.equal(await page.locator('div#Sales').count(), 0);
      });
    } finally {
      await context.close();
    }
  });

  test('clicking a value follows the link set on the Events page, with its row and column', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    try {
      await withPage(context, server.url + 'index.html', [scriptChart.id], async (page) => {
        const area = page.locator('map[name="Sales_map"] area[title="South, Q2: 8"]');
        assert.equal(await area.count(), 1);
        const coords = (await area.getAttribute('coords')).split(',').map(Number);
        const box = await page.locator('img#Sales').boundingBox();
        await Promise.all([
          page.waitForURL(/detail\.html\?row=1&col=1$/),
          page.mouse.click(box.x + (coords[0] + coords[2]) / 2, box.y + (coords[1] + coords[3]) / 2),
        ]);
      });
    } finally {
      await context.close();
    }
  });
});
