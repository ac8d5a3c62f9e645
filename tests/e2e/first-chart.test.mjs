// The README's first chart, run as a newcomer runs it: its commands turn a CSV file into a page that a
// phone and a wide screen show whole, in light and dark, with the axis titles set on the command line.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, repoRoot } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const sourceDir = path.join(repoRoot, 'docs', 'first-chart');
const script = readFileSync(path.join(sourceDir, 'first-chart.sh'), 'utf8');
let workDir, server, browser, pageUrl, said;

before(async () => {
  workDir = mkdtempSync(path.join(os.tmpdir(), 'plotvane-first-'));
  for (const file of ['sales.csv', 'first-chart.sh']) copyFileSync(path.join(sourceDir, file), path.join(workDir, file));
  // The installed command is on the newcomer's PATH; here the build's stands in for it.
  const env = { ...process.env, PATH: `${path.join(buildDir, 'bin')}:${process.env.PATH}`, LC_ALL: 'C.UTF-8' };
  ({ stdout: said } = await promisify(execFile)('bash', ['first-chart.sh'], { cwd: workDir, env, timeout: 30000 }));
  server = await startStaticServer(path.join(workDir, 'site'));
  pageUrl = server.url + 'sales.html';
  browser = await launchChromium();
});

after(async () => {
  await browser?.close().catch(() => {});
  await server?.close();
  if (workDir) rmSync(workDir, { recursive: true, force: true });
});

async function open(width, colorScheme, check) {
  const context = await browser.newContext({ viewport: { width, height: 800 }, colorScheme });
  try {
    await withPage(context, pageUrl, ['Sales'], check);
  } finally {
    await context.close().catch(() => {});
  }
}

function measure() {
  const chart = document.getElementById('Sales'), svg = chart.querySelector('svg.pv-svg'), b = chart.getBoundingClientRect();
  return {
    scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth, left: b.left, right: b.right,
    lines: svg.querySelectorAll('.pv-point').length, texts: [...svg.querySelectorAll('text')].map((t) => t.textContent),
    ground: svg.querySelector('.pv-background').getAttribute('fill'), text: getComputedStyle(document.body).color,
  };
}

describe('your first chart', { timeout: 120000 }, () => {
  test('the README shows the commands the script runs, at most five with publishing', () => {
    const readme = readFileSync(path.join(repoRoot, 'README.md'), 'utf8');
    const commands = script.split('\n').filter((line) => line && !line.startsWith('#') && !line.startsWith('set '));
    assert.ok(commands.length <= 4, 'four commands and one to publish');
    for (const command of commands) assert.ok(readme.includes(command.replace('mkdir -p', 'mkdir')), `README: ${command}`);
    assert.match(said, /Put the chart run-time beside the page: site\/plotvane\/plotvane\.js/);
  });

  for (const width of [390, 1280]) {
    test(`at ${width} pixels the page shows the whole chart with its titles and never widens`, async () => {
      await open(width, 'light', async (page) => {
        const m = await page.evaluate(measure);
        assert.ok(m.scrollWidth <= m.innerWidth, `the page is ${m.scrollWidth} wide in a ${m.innerWidth} window`);
        assert.ok(m.left >= 0 && m.right <= m.innerWidth, `the chart lies within the window: ${m.left}..${m.right}`);
        assert.equal(m.lines, 48, 'twelve months of four cities');
        for (const text of ['Units sold', 'Month', 'Zürich', 'Genève']) assert.ok(m.texts.includes(text), `${text} is drawn`);
        mkdirSync(path.join(buildDir, 'e2e'), { recursive: true });
        await page.screenshot({ path: path.join(buildDir, 'e2e', `first-chart-${width}.png`), fullPage: true });
        // The button shows the data as a table.
        await page.getByRole('button', { name: 'Show data' }).click();
        await page.locator('#Sales .pv-cell').first().waitFor();
      });
    });
  }

  test('in the dark the page and its chart turn dark together', async () => {
    let light;
    await open(1280, 'light', async (page) => { light = await page.evaluate(measure); });
    await open(1280, 'dark', async (page) => {
      const dark = await page.evaluate(measure);
      assert.notEqual(dark.ground, light.ground);
      assert.notEqual(dark.text, light.text, "the page's text follows the preference as well");
      await page.screenshot({ path: path.join(buildDir, 'e2e', 'first-chart-dark.png'), fullPage: true });
    });
  });
});
