// A page of charts as a reader sees it on a phone and on a wide screen, in light and dark: the charts fit
// their container (drawn anew at the width there is, never cut off or pushing the page wider), the pointer still
// finds the values of a narrowed chart, a tip shows near a point and for the keyboard's selection, and charts without colours of
// their own follow the reader's dark preference.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, buildSite } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun'];
const trendChart = {
  id: 'Trend', className: 'LINE CHART', width: 520, height: 320, rows: months, cols: ['Visits', 'Orders'],
  values: [12, 5, 18, 7, 15, 9, 24, 11, 21, 14, 30, 16], settings: ['OnMouseOver=Over'],
};
const salesChart = {
  id: 'Sales', className: 'BAR CHART', width: 640, height: 360, rows: ['North', 'South', 'East'], cols: ['Q1', 'Q2'],
  values: [10, 20, 5, 15, 8, 12],
};
const shareChart = {
  id: 'Share', className: 'PIE CHART', width: 400, height: 300, rows: ['North', 'South', 'East', 'West'], cols: ['Share'],
  values: [40, 25, 20, 15],
};
const commandCharts = [trendChart, salesChart, shareChart];

// Charts with styles of their own, written as the template writes them.
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const contents = '<xml><rows>Day' + months.map((m) => `<row>${m}</>`).join('') + '</><cols>Measure<col>Visits</><col>Orders</></>' +
  '<data>Count' + months.map((m, i) => `<value>${100 + i * 7}</><value>${i}</>`).join('') + '</></>';
const styledCharts = [
  ['Branded', 'BAR CHART', 460, 260, 'BackgroundColor="#FFF4D6"'],
  ['Days', 'TABLE', 480, 200, 'bresizableCols="true" doAutoResize="false"'],
  ['Across', 'BAR CHART', 480, 260, 'scrollExtent="3" scrollLayout="1"'],
  ['Down', 'BAR CHART', 480, 260, 'scrollExtent="3" scrollLayout="2"'],
];
const styledDivs = styledCharts.map(([id, chartClass, width, height, styles]) => {
  const style = `<XML>\r\n<CHART CLASS="${chartClass}"/>\r\n<STYLES ${styles}/>\r\n</>\r\n`;
  return `<div id="${id}" class="pv-chart" data-width="${width}" data-height="${height}" data-style="${escape(style)}" ` +
    `data-contents="${escape(contents)}"></div>`;
}).join('');
const allIds = [...commandCharts.map((c) => c.id), ...styledCharts.map((c) => c[0])];

let site, server, browser, pageUrl;

before(async () => {
  site = await buildSite({ title: 'Visits and sales', intro: 'Charts on a phone and on a wide screen.', charts: commandCharts, buttons: [] });
  const index = path.join(site.siteDir, 'index.html');
  writeFileSync(index, readFileSync(index, 'latin1').replace('</body>', styledDivs + '</body>'), 'latin1');
  server = await startStaticServer(site.siteDir);
  pageUrl = server.url + 'index.html';
  browser = await launchChromium();
});

after(async () => {
  await browser?.close().catch(() => {});
  await server?.close();
  if (site) rmSync(site.workDir, { recursive: true, force: true });
});

// Opens the page in a fresh context of the given viewport width and colour scheme.
async function open(width, check, { colorScheme = 'light', initScript } = {}) {
  const context = await browser.newContext({ viewport: { width, height: 800 }, colorScheme });
  try {
    await withPage(context, pageUrl, allIds, check, { initScript });
  } finally {
    await context.close().catch(() => {});
  }
}

async function screenshot(page, name) {
  mkdirSync(path.join(buildDir, 'e2e'), { recursive: true });
  await page.screenshot({ path: path.join(buildDir, 'e2e', name), fullPage: true });
}

// What the page and each chart measure: the page's overflow, each chart's box and its SVG's drawn size and marks.
function layout(ids) {
  const box = (e) => { const b = e.getBoundingClientRect(); return { left: b.left, right: b.right, width: b.width, height: b.height }; };
  return {
    scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth,
    charts: Object.fromEntries(ids.map((id) => {
      const chart = document.getElementById(id), svg = chart.querySelector('svg.pv-svg');
      return [id, { chart: box(chart), svg: box(svg), viewBox: svg.getAttribute('viewBox').split(' ').map(Number),
        own: [Number(chart.dataset.width), Number(chart.dataset.height)],
        marks: svg.querySelectorAll('.pv-bar,.pv-slice,.pv-point,.pv-area,.pv-cell').length,
        buttons: [...chart.querySelectorAll('.pv-scroll button')].map(box) }];
    })),
  };
}

// The tip's text and box while it shows, else null.
function tipOf(id) {
  const tip = document.querySelector(`#${id} .pv-tip`);
  if (!tip || getComputedStyle(tip).display === 'none') return null;
  const b = tip.getBoundingClientRect();
  return { text: tip.textContent, left: b.left, right: b.right };
}

// The centre of a line chart's point in the window.
const pointCentre = (page, id, row, col) => page.locator(`#${id} .pv-point[data-row="${row}"][data-col="${col}"] circle`)
  .evaluate((c) => { const b = c.getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; });

describe('charts on a phone and a wide screen, light and dark', { timeout: 120000 }, () => {
  test('on a phone every chart is drawn at the width there is, keeping its proportions, and the page does not widen', async () => {
    await open(390, async (page) => {
      const { scrollWidth, innerWidth, charts } = await page.evaluate(layout, allIds);
      assert.ok(scrollWidth <= innerWidth, `the page is ${scrollWidth} wide in a ${innerWidth} window`);
      for (const [id, c] of Object.entries(charts)) {
        assert.ok(c.marks > 0, `${id} draws its values`);
        assert.ok(c.chart.left >= 0 && c.chart.right <= innerWidth, `${id} lies within the window: ${JSON.stringify(c.chart)}`);
        // Drawn anew at the width there is, not shrunk: its text keeps its size.
        assert.ok(c.viewBox[2] < c.own[0], `${id} is drawn narrower: ${c.viewBox[2]} of ${c.own[0]}`);
        assert.ok(Math.abs(c.svg.width - c.viewBox[2]) < 1, `${id} is not scaled: ${c.svg.width} for ${c.viewBox[2]}`);
        if (!c.buttons.length)
          assert.ok(Math.abs(c.viewBox[3] / c.viewBox[2] - c.own[1] / c.own[0]) < 0.01, `${id} keeps its proportions`);
        assert.ok(c.svg.right <= c.chart.right, `${id}'s drawing lies within its box`);
        for (const b of c.buttons) assert.ok(b.left >= c.chart.left && b.right <= c.chart.right, `${id}'s scroll buttons fit`);
      }
      assert.equal(charts.Across.buttons.length, 2);
      assert.equal(charts.Down.buttons.length, 2);
      await screenshot(page, 'phone.png');
    });
  });

  test('on a wide screen every chart keeps its own size', async () => {
    await open(1280, async (page) => {
      const { scrollWidth, innerWidth, charts } = await page.evaluate(layout, allIds);
      assert.ok(scrollWidth <= innerWidth, `the page is ${scrollWidth} wide in a ${innerWidth} window`);
      for (const [id, c] of Object.entries(charts)) {
        assert.ok(c.marks > 0, `${id} draws its values`);
        assert.ok(c.chart.right <= innerWidth, `${id} lies within the window`);
        assert.equal(c.svg.width, c.viewBox[2], `${id} is drawn at its own width`);
        assert.equal(c.svg.height, c.viewBox[3], `${id} is drawn at its own height`);
      }
      // A window made narrower draws the charts anew at the width there is.
      await page.setViewportSize({ width: 390, height: 800 });
      await page.waitForFunction(() => Number(document.querySelector('#Trend svg').getAttribute('viewBox').split(' ')[2]) < 520);
      const narrowed = await page.evaluate(layout, allIds);
      assert.ok(narrowed.scrollWidth <= narrowed.innerWidth, 'the page does not widen');
    });
  });

  test('a narrowed chart answers the pointer where it is drawn: tips, clicks and sizing a column', async () => {
    await open(390, async (page) => {
      const bar = page.locator('#Sales .pv-bar[data-row="2"][data-col="1"]');
      await bar.hover();
      const tip = await (await page.waitForFunction(tipOf, 'Sales')).jsonValue();
      assert.equal(tip.text, 'East, Q2: 12');
      assert.ok(tip.left >= 0 && tip.right <= 390, `the tip stays in the window: ${JSON.stringify(tip)}`);
      await bar.click();
      await page.locator('#Sales[data-pv-selected-row="2"][data-pv-selected-col="1"]').waitFor({ state: 'attached' });

      // A column's label dragged by its far edge grows by as much as the pointer moved, at any scale.
      const label = page.locator('#Days .pv-collabel[data-index="0"]');
      await label.scrollIntoViewIfNeeded();
      const before = await label.boundingBox();
      await page.mouse.move(before.x + before.width - 2, before.y + before.height / 2);
      await page.mouse.down();
      await page.mouse.move(before.x + before.width + 30, before.y + before.height / 2, { steps: 5 });
      await page.mouse.up();
      const after = await label.boundingBox();
      assert.ok(Math.abs(after.width - (before.width + 32)) <= 2, `${before.width} -> ${after.width}`);
    });
  });

  for (const width of [390, 1280]) {
    test(`at ${width} pixels a hover 6 pixels from a line chart's point shows its tip and counts as coming onto it`, async () => {
      await open(width, async (page) => {
        const [x, y] = await pointCentre(page, 'Trend', 3, 0);
        await page.mouse.move(x, y - 6);
        const tip = await (await page.waitForFunction(tipOf, 'Trend')).jsonValue();
        assert.equal(tip.text, 'Apr, Visits: 24');
        assert.ok(tip.left >= 0 && tip.right <= width, `the tip stays in the window: ${JSON.stringify(tip)}`);
        assert.deepEqual(await page.evaluate(() => window.overs.at(-1)), [3, 0, '24']);
        // Far from every value there is no tip.
        const box = await page.locator('#Trend svg').boundingBox();
        await page.mouse.move(box.x + 4, box.y + 4);
        await page.waitForFunction((id) => !document.querySelector(`#${id} .pv-tip`) ||
          getComputedStyle(document.querySelector(`#${id} .pv-tip`)).display === 'none', 'Trend');
      }, { initScript: () => { window.overs = []; window.Trend_OnMouseOver = (row, col, value) => window.overs.push([row, col, value]); } });
    });
  }

  test('the keyboard\'s focus shows the tip of the value the arrows select', async () => {
    await open(1280, async (page) => {
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.closest('.pv-chart')?.id), 'Trend');
      const first = await (await page.waitForFunction(tipOf, 'Trend')).jsonValue();
      assert.equal(first.text, 'Jan, Visits: 12', 'before any selection, the first value, where the arrows start');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowDown');
      assert.equal((await page.evaluate(tipOf, 'Trend'))?.text, 'Feb, Orders: 7');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(tipOf, 'Trend'), null, 'the tip goes with the focus');
    });
  });

  test('charts without colours of their own follow the reader\'s dark preference, as it changes', async () => {
    const backgrounds = (page) => page.evaluate((ids) => Object.fromEntries(ids.map((id) =>
      [id, document.querySelector(`#${id} .pv-background`).getAttribute('fill')])), allIds);
    const light = {};
    await open(1280, async (page) => {
      Object.assign(light, await backgrounds(page));
      await page.emulateMedia({ colorScheme: 'dark' });
      await page.waitForFunction(() => document.querySelector('#Trend .pv-background').getAttribute('fill') !== '#FFFFFF');
    });
    await open(1280, async (page) => {
      const dark = await backgrounds(page);
      for (const id of allIds) {
        if (id === 'Branded') assert.equal(dark[id], '#FFF4D6', 'a chart with a background colour of its own keeps it');
        else assert.notEqual(dark[id], light[id], `${id} turns dark`);
      }
      // Labels are light on the dark ground.
      const label = await page.locator('#Sales text').first().getAttribute('fill');
      assert.notEqual(label, '#000000');
      await page.locator('#Sales .pv-bar').first().hover();
      const tip = await page.locator('#Sales .pv-tip').evaluate((t) => [getComputedStyle(t).backgroundColor, getComputedStyle(t).color]);
      assert.notEqual(tip[0], tip[1]);
      await page.mouse.move(1, 1);
      await screenshot(page, 'dark.png');
    }, { colorScheme: 'dark' });
  });
});
