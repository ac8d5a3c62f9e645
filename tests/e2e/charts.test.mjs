// Puts charts and a chart button into a page with the plotvane command and checks, in headless
// Chromium, that the chart run-time draws them and answers the pointer, the button and the menu as
// a reader of the page would expect.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, buildSite, engineMarkCount, plotvane } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const salesChart = {
  id: 'Sales', className: 'BAR CHART', width: 480, height: 320,
  // Labels beyond ASCII check that windows-1252 text reaches the reader intact.
  rows: ['Zürich', 'Genève', 'Basel'], cols: ['Q1', 'Q2', 'Q3', 'Q4'],
  values: [10, 12, 9, 14, 7, 8, 11, 6, 5, 9, 13, 10],
  settings: ['OnClick=Click', 'OnDblClick=DblClick', 'OnMouseOver=MouseOver', 'OnViewChange=ViewChange'],
};
const shareMenu = '<xml><ITEM type="builtin" param="ROTATE">Rotate</><SEPARATOR></>' +
  '<MENU>More<ITEM type="script" param="document.title=&apos;clicked&apos;">Rename</></></>';
const shareChart = {
  id: 'Share', className: 'PIE CHART', width: 400, height: 320,
  rows: ['Zürich', 'Genève', 'Basel', 'Bern'], cols: ['Share'], values: [40, 25, 20, 15],
  settings: [`MENU=${shareMenu}`, 'USEMENU=Yes'],
};
const nextButton = { id: 'Next', settings: ['CHARTID=Sales', 'ACTION=NEXTROW', 'LABEL=Next row'] };
const charts = [salesChart, shareChart];
const chartIds = charts.map((chart) => chart.id);

let site, server, browser, context, pageUrl;

before(async () => {
  site = await buildSite({
    title: 'Quarterly sales by office',
    intro: 'Sales by office and quarter, and each office&#39;s share. Next row steps through the offices.',
    charts, buttons: [nextButton],
  });
  server = await startStaticServer(site.siteDir);
  pageUrl = server.url + 'index.html';
  browser = await launchChromium();
  context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
});

after(async () => {
  await context?.close().catch(() => {});
  await browser?.close().catch(() => {});
  await server?.close();
  if (site) rmSync(site.workDir, { recursive: true, force: true });
});

const open = (check, options) => withPage(context, pageUrl, chartIds, check, options);

const markSelector = (chartId, markClass, row, col) => `#${chartId} .${markClass}[data-row="${row}"][data-col="${col}"]`;

// The tip's text while it is shown, or null while it is hidden.
function visibleTipText(chartId) {
  const tips = document.querySelectorAll(`#${chartId} .pv-tip`);
  if (tips.length !== 1) return null;
  const tip = tips[0];
  return tip.style.display !== 'none' && getComputedStyle(tip).display !== 'none' ? tip.textContent : null;
}

describe('the chart run-time in a page made by the plotvane command', { timeout: 120000 }, () => {
  test('the page as a reader sees it is saved as a screenshot', async () => {
    await open(async (page) => {
      const folder = path.join(buildDir, 'e2e');
      mkdirSync(folder, { recursive: true });
      await page.screenshot({ path: path.join(folder, 'charts.png'), fullPage: true });
    });
  });

  test('each chart draws one mark per value the engine draws for the same document', async () => {
    const expected = {};
    for (const [chart, markClass] of [[salesChart, 'pv-bar'], [shareChart, 'pv-slice']]) {
      const count = await engineMarkCount(site.workDir, chart.contentsFile, chart.className, chart.width, chart.height);
      assert.ok(count > 0, `the engine draws no value for ${chart.id}`);
      expected[chart.id] = { markClass, count };
    }
    await open(async (page) => {
      for (const [id, { markClass, count }] of Object.entries(expected)) {
        assert.equal(await page.locator(`#${id} svg.pv-svg`).count(), 1, `${id} holds one pv-svg`);
        assert.equal(await page.locator(`#${id} .${markClass}`).count(), count, `${markClass} marks in ${id}`);
      }
    });
  });

  test('hovering a bar shows a tip naming its row, column and value; moving off hides it', async () => {
    await open(async (page) => {
      for (const [row, col, rowLabel, colLabel, value] of [[0, 3, 'Zürich', 'Q4', '14'], [1, 0, 'Genève', 'Q1', '7']]) {
        await page.locator(markSelector('Sales', 'pv-bar', row, col)).hover();
        const text = await (await page.waitForFunction(visibleTipText, 'Sales')).jsonValue();
        for (const part of [rowLabel, colLabel, value])
          assert.match(text, new RegExp(`\\b${part}\\b`), `tip over ${rowLabel}/${colLabel} reads "${text}"`);
        await page.locator('h1').hover();
        await page.waitForFunction((id) => !document.querySelector(`#${id} .pv-tip`) ||
          getComputedStyle(document.querySelector(`#${id} .pv-tip`)).display === 'none', 'Sales');
      }
    });
  });

  test('the Next button selects the first row, then each next one, wrapping after the last', async () => {
    await open(async (page) => {
      const selectedRow = () => page.locator('#Sales').getAttribute('data-pv-selected-row');
      assert.equal(await selectedRow(), '');
      for (const expected of ['0', '1', '2', '0']) {
        await page.locator('#Next').click();
        await page.locator(`#Sales[data-pv-selected-row="${expected}"]`).waitFor({ state: 'attached' });
      }
    });
  });

  test('right-clicking the Share chart opens its own menu, whose items work', async () => {
    await open(async (page) => {
      const rootMenu = page.locator('#Share .pv-menu').first();
      const openMenu = async () => {
        await page.locator('#Share svg.pv-svg').click({ button: 'right' });
        await rootMenu.waitFor({ state: 'visible' });
      };
      const item = (caption) => page.locator('#Share .pv-menu-item:not(.pv-has-submenu)', { hasText: caption });

      await openMenu();
      assert.equal(await page.evaluate(() => window.contextMenuPrevented), true, 'the browser menu is suppressed');
      const outline = await page.evaluate(() => {
        const chart = document.getElementById('Share');
        const ownMenu = (node) => node.parentElement.closest('.pv-menu');
        const caption = (item) => {
          const copy = item.cloneNode(true);
          copy.querySelectorAll('.pv-menu').forEach((nested) => nested.remove());
          return copy.textContent.trim();
        };
        const describeMenu = (menu) => {
          if (menu.getAttribute('role') !== 'menu') return 'a pv-menu without role="menu"';
          return [...menu.querySelectorAll('.pv-menu-item, .pv-menu-separator')]
            .filter((entry) => ownMenu(entry) === menu)
            .map((entry) => {
              if (entry.classList.contains('pv-menu-separator')) return '---';
              if (entry.getAttribute('role') !== 'menuitem') return `${caption(entry)} without role="menuitem"`;
              if (!entry.classList.contains('pv-has-submenu')) return caption(entry);
              // The first menu below an item in document order is its own submenu, not a deeper one.
              const nested = entry.querySelector('.pv-menu');
              return { [caption(entry)]: nested ? describeMenu(nested) : 'no nested pv-menu' };
            });
        };
        const roots = [...chart.querySelectorAll('.pv-menu')].filter((menu) => !ownMenu(menu));
        return roots.map(describeMenu);
      });
      assert.deepEqual(outline, [['Rotate', '---', { More: ['Rename'] }]], 'one menu with the custom captions only');

      await page.keyboard.press('Escape');
      await rootMenu.waitFor({ state: 'hidden' });

      await openMenu();
      await page.locator('#Share .pv-menu-item.pv-has-submenu', { hasText: 'More' }).hover();
      await item('Rename').click();
      await page.waitForFunction(() => document.title === 'clicked');
      await rootMenu.waitFor({ state: 'hidden' });

      const rotated = () => page.locator('#Share').getAttribute('data-pv-rotated');
      assert.equal(await rotated(), 'false');
      await openMenu();
      await item('Rotate').click();
      await page.locator('#Share[data-pv-rotated="true"]').waitFor({ state: 'attached' });
      await rootMenu.waitFor({ state: 'hidden' });
    }, {
      // A window listener runs after the chart's own, so it sees whether the chart took the event.
      initScript: () => window.addEventListener('contextmenu', (event) => { window.contextMenuPrevented = event.defaultPrevented; }),
    });
  });

  test('clicking a bar calls the page\'s Sales_OnClick with its row, column and value', async () => {
    await open(async (page) => {
      const bars = [[1, 2, 11], [2, 3, 10]];
      for (const [row, col] of bars) {
        await page.locator(markSelector('Sales', 'pv-bar', row, col)).click();
      }
      await page.waitForFunction((count) => window.salesClicks.length >= count, bars.length);
      const calls = await page.evaluate(() => window.salesClicks);
      assert.deepEqual(calls.map((call) => call.map(Number)), bars);
    }, {
      initScript: () => {
        window.salesClicks = [];
        window.Sales_OnClick = (row, col, value) => window.salesClicks.push([row, col, value]);
      },
    });
  });

  test('the pointer and the chart\'s actions call the page\'s functions of each chosen event', async () => {
    await open(async (page) => {
      const bar = page.locator(markSelector('Sales', 'pv-bar', 1, 2));
      await bar.hover();
      await bar.dblclick();
      await page.evaluate(() => window.Plotvane.get('Sales').action('ROTATE'));
      await page.waitForFunction(() => window.salesEvents.some((e) => e[0] === 'OnViewChange'));
      const events = await page.evaluate(() => window.salesEvents);
      const seen = (name) => events.filter((e) => e[0] === name).map((e) => e.slice(1).map(Number));
      assert.deepEqual(seen('OnMouseOver').at(-1), [1, 2, 11], 'the value under the pointer');
      assert.deepEqual(seen('OnDblClick'), [[1, 2, 11]]);
      assert.equal(seen('OnViewChange').length, 1);
      assert.equal(seen('OnSelect').length >= 1, false, 'OnSelect is no chosen event of this chart');
    }, {
      initScript: () => {
        window.salesEvents = [];
        for (const name of ['OnMouseOver', 'OnDblClick', 'OnViewChange', 'OnSelect'])
          window['Sales_' + name] = (row, col, value) => window.salesEvents.push([name, row, col, value]);
      },
    });
  });

  test('a screen reader finds each chart as a named image followed by a hidden table of all its values', async () => {
    const names = {
      Sales: 'Bar chart; series Q1, Q2, Q3, Q4; categories Zürich, Genève, Basel',
      Share: 'Pie chart; series Share; categories Zürich, Genève, Basel, Bern',
    };
    await open(async (page) => {
      for (const chart of charts) {
        const tree = await page.locator(`#${chart.id}`).ariaSnapshot();
        assert.ok(tree.includes(`- img "${names[chart.id]}"`), `${chart.id} reads as:\n${tree}`);
        const table = page.locator(`#${chart.id} .pv-table table`);
        assert.equal(await table.locator('caption').textContent(), names[chart.id]);
        const cells = await table.evaluate((t) => [...t.rows].map((row) => [...row.cells].map((c) => c.tagName + ' ' + c.textContent)));
        // The rows have no title: the corner names them, so that no header cell is empty.
        const expected = [['TH Category', ...chart.cols.map((col) => 'TH ' + col)], ...chart.rows.map((row, r) =>
          ['TH ' + row, ...chart.cols.map((col, c) => 'TD ' + chart.values[r * chart.cols.length + c])])];
        assert.deepEqual(cells, expected, `the table of ${chart.id}`);
        const box = await page.locator(`#${chart.id} .pv-table`).boundingBox();
        assert.ok(box.width <= 1 && box.height <= 1, `the table of ${chart.id} shows: ${JSON.stringify(box)}`);
      }
    });
  });

  test('the keyboard reaches a chart, moves its selection, clicks and opens its menu', async () => {
    await open(async (page) => {
      const focused = () => page.evaluate(() => {
        const e = document.activeElement;
        return [e.closest('.pv-chart')?.id, e.getAttribute('role'), e.firstChild?.nodeValue ?? e.tagName];
      });
      const selection = () => page.evaluate(() => {
        const chart = document.getElementById('Sales');
        return [chart.dataset.pvSelectedRow, chart.dataset.pvSelectedCol, chart.querySelector('[aria-live="polite"]').textContent];
      });
      await page.keyboard.press('Tab');
      assert.deepEqual(await focused(), ['Sales', 'img', 'svg']);
      assert.equal(await page.locator('#Sales').evaluate((e) => getComputedStyle(e).outlineStyle), 'solid', 'the focus shows');
      const steps = [['ArrowRight', '0', '0', 'Zürich, Q1: 10'], ['ArrowRight', '1', '0', 'Genève, Q1: 7'],
        ['ArrowDown', '1', '1', 'Genève, Q2: 8'], ['ArrowLeft', '0', '1', 'Zürich, Q2: 12'], ['ArrowRight', '1', '1', 'Genève, Q2: 8']];
      for (const [key, ...expected] of steps) {
        await page.keyboard.press(key);
        assert.deepEqual(await selection(), expected, `after ${key}`);
      }
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.salesClicks.length === 1);
      assert.deepEqual(await page.evaluate(() => window.salesClicks), [[1, 1, '8']]);
      assert.deepEqual(await focused(), ['Sales', 'img', 'svg'], 'the chart keeps the focus while it redraws');

      await page.keyboard.press('Shift+F10');
      await page.locator('#Sales .pv-menu').waitFor({ state: 'visible' });
      for (const [key, caption] of [[null, 'Refresh'], ['ArrowUp', '3D view'], ['Home', 'Refresh'], ['ArrowDown', 'Next row'], ['End', '3D view']]) {
        if (key) await page.keyboard.press(key);
        assert.deepEqual(await focused(), ['Sales', 'menuitem', caption], `after ${key}`);
      }
      await page.keyboard.press('Escape');
      await page.locator('#Sales .pv-menu').waitFor({ state: 'detached' });
      assert.deepEqual(await focused(), ['Sales', 'img', 'svg']);

      // The Share chart's own menu has a submenu; choosing its item gives the focus back to the chart.
      await page.keyboard.press('Tab');
      await page.keyboard.press('ContextMenu');
      const more = page.locator('#Share .pv-has-submenu');
      for (const [key, caption, expanded] of [[null, 'Rotate', 'false'], ['ArrowDown', 'More', 'false'],
        ['ArrowRight', 'Rename', 'true'], ['ArrowLeft', 'More', 'false'], ['Enter', 'Rename', 'true']]) {
        if (key) await page.keyboard.press(key);
        assert.deepEqual(await focused(), ['Share', 'menuitem', caption], `after ${key}`);
        assert.equal(await more.getAttribute('aria-expanded'), expanded, `after ${key}`);
      }
      assert.equal(await more.getAttribute('aria-haspopup'), 'menu');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.title === 'clicked');
      assert.equal(await page.locator('#Share .pv-menu').count(), 0);
      assert.deepEqual(await focused(), ['Share', 'img', 'svg']);
    }, {
      initScript: () => {
        window.salesClicks = [];
        window.Sales_OnClick = (row, col, value) => window.salesClicks.push([row, col, value]);
      },
    });
  });

  test('a chart with a malformed content document shows a message and throws nothing', async () => {
    const malformed = [
      ['truncated', '<xml><rows><row>North</><row>South</></><cols><col>Q1</></><data><value>10</>'],
      ['plain text', 'These are not chart data.'],
    ];
    for (const [name, contents] of malformed) {
      const file = path.join(site.workDir, 'malformed.xml');
      writeFileSync(file, contents);
      await assert.rejects(plotvane('chart', 'draw', file, '-o', path.join(site.workDir, 'malformed.png')),
        `the engine also rejects the ${name} document`);
    }
    await open(async (page) => {
      await page.evaluate((documents) => {
        const style = document.getElementById('Sales').dataset.style;
        documents.forEach(([, contents], index) => {
          const chart = document.createElement('div');
          chart.id = `Broken${index}`;
          chart.className = 'pv-chart';
          Object.assign(chart.dataset, { width: '300', height: '200', style, contents, row: '', col: '' });
          document.body.append(chart);
        });
        window.Plotvane.init();
      }, malformed);
      for (const [index, [name]] of malformed.entries()) {
        const message = page.locator(`#Broken${index} .pv-error`);
        await message.waitFor({ state: 'visible' });
        assert.notEqual((await message.textContent()).trim(), '', `the ${name} chart explains itself`);
      }
      for (const id of chartIds) await page.locator(`#${id}[data-pv-ready="1"]`).waitFor({ state: 'attached' });
    });
  });
});
