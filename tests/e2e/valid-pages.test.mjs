// Every page the plotvane command makes as an author uses it (a new page, charts in the run-time and
// the picture form, a button, every snippet), the first chart's page and a freshly made sample site
// pass html-validate's recommended rules and, drawn in Chromium, axe-core with no violation.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { HtmlValidate } from 'html-validate';

import { launchChromium, withPage } from './support/browser.mjs';
import { buildDir, contentDocument, plotvane, repoRoot } from './support/site.mjs';
import { startStaticServer } from './support/staticServer.mjs';

const run = promisify(execFile);
const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const binDir = path.join(buildDir, 'bin');

// The folder of each kind of page, made fresh before the tests.
const sites = { author: null, 'first chart': null, 'sample site': null };
let workDir, browser, context;

// What an author does: a new page; pages made by their first insert: a drawn chart with a button (a size
// and a tooltip), charts that scroll (with the run-time's scroll buttons), charts as pictures (PNG with
// an image map, SVG); and every snippet the template file offers.
async function makeAuthorPages(folder) {
  mkdirSync(path.join(folder, 'images'), { recursive: true });
  const contents = path.join(workDir, 'sales.xml');
  writeFileSync(contents, contentDocument(['North', 'South', 'West'], ['Q1', 'Q2'], [10, 12, 7, 8, 5, 9]), 'latin1');
  const page = (name) => path.join(folder, name);
  const chart = (file, id, className, ...settings) => plotvane('page', 'insert', page(file), '--class', 'chart', '--id', id,
    '--class-name', className, '--width', '480', '--height', '300', '--contents', contents, ...settings);

  await plotvane('page', 'new', page('new.html'), '--title', 'A new page');
  await chart('drawn.html', 'Drawn', 'BAR CHART');
  await plotvane('page', 'insert', page('drawn.html'), '--class', 'button', '--id', 'ShowData', '--width', '120',
    '--height', '32', 'CHARTID=Drawn', 'ACTION=TABLE', 'LABEL=Show data', "TOOLTIP=The chart's values as a table");
  await chart('scrolled.html', 'Lines', 'LINE CHART', '--style', 'scrollExtent=2', '--style', 'scrollLayout=1');
  await chart('scrolled.html', 'Grid', 'TABLE', '--style', 'scrollExtent=2', '--style', 'scrollLayout=2');
  await chart('pictures.html', 'Linked', 'PIE CHART', 'DISPLAYAS=IMAGE', 'OnClickChecked=True', 'OnClickSource=drawn.html');
  await chart('pictures.html', 'Vector', 'AREA CHART', 'DISPLAYAS=IMAGE', 'IMAGEFORMAT=SVG');

  // The picture the ImageCaption snippet shows by default.
  await plotvane('chart', 'draw', contents, '--width', '320', '--height', '200', '-o', page('images/picture.png'));
  const snippets = (await plotvane('template', 'sections', 'SNIPPET.DAT', 'SNIPPET.')).trim().split(',');
  assert.ok(snippets.includes('ImageCaption') && snippets.includes('NavBar'), `the snippets offered: ${snippets}`);
  for (const name of snippets)
    await plotvane('page', 'insert', page('snippets.html'), '--class', 'snippet', '--id', `S_${name}`, '--snippet', name);
}

async function makeFirstChart(folder) {
  const sourceDir = path.join(repoRoot, 'docs', 'first-chart');
  mkdirSync(folder);
  for (const file of ['sales.csv', 'first-chart.sh']) copyFileSync(path.join(sourceDir, file), path.join(folder, file));
  const env = { ...process.env, PATH: `${binDir}:${process.env.PATH}`, LC_ALL: 'C.UTF-8' };
  await run('bash', ['first-chart.sh'], { cwd: folder, env, timeout: 30000 });
  return path.join(folder, 'site');
}

// The sample site as the script makes it, with the run-time beside it where the site wizard puts it.
async function makeSampleSite(folder) {
  const env = { ...process.env, PLOTVANE: path.join(binDir, 'plotvane') };
  await run('bash', [path.join(repoRoot, 'scripts', 'make-sample-site.sh'), folder], { env, timeout: 120000 });
  mkdirSync(path.join(folder, 'plotvane'));
  copyFileSync(path.join(repoRoot, 'install', 'runtime', 'plotvane.js'), path.join(folder, 'plotvane', 'plotvane.js'));
}

function htmlFiles(folder) {
  return readdirSync(folder).filter((name) => /\.html?$/.test(name)).sort();
}

// The page's text in the character set it declares, as a browser reads it.
function pageText(file) {
  const bytes = readFileSync(file);
  const declared = /<meta[^>]+charset=["']?([\w-]+)/i.exec(bytes.subarray(0, 1024).toString('latin1'));
  return new TextDecoder(declared ? declared[1] : 'windows-1252').decode(bytes);
}

before(async () => {
  workDir = mkdtempSync(path.join(os.tmpdir(), 'plotvane-valid-'));
  sites.author = path.join(workDir, 'author');
  await makeAuthorPages(sites.author);
  sites['first chart'] = await makeFirstChart(path.join(workDir, 'first'));
  sites['sample site'] = path.join(workDir, 'sample');
  await makeSampleSite(sites['sample site']);
  browser = await launchChromium();
  context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
});

after(async () => {
  await context?.close().catch(() => {});
  await browser?.close().catch(() => {});
  if (workDir) rmSync(workDir, { recursive: true, force: true });
});

describe('the pages the plotvane command makes are valid and accessible', { timeout: 300000 }, () => {
  test('the pages hold what they are to be checked for', () => {
    assert.deepEqual(htmlFiles(sites.author), ['drawn.html', 'new.html', 'pictures.html', 'scrolled.html', 'snippets.html']);
    assert.deepEqual(htmlFiles(sites['first chart']), ['sales.html']);
    assert.ok(htmlFiles(sites['sample site']).includes('buttons.html'), 'the sample site with its buttons page');
    const pictures = readdirSync(sites.author).filter((name) => name.includes('.chart.')).sort();
    assert.deepEqual(pictures, ['pictures.html.Linked.chart.png', 'pictures.html.Vector.chart.svg']);
    assert.match(readFileSync(path.join(sites.author, 'pictures.html'), 'latin1'), /<map\b/i, 'the linked picture has a map');
  });

  for (const name of Object.keys(sites)) {
    test(`${name}: html-validate's recommended rules find nothing`, async () => {
      const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
      const found = [];
      for (const file of htmlFiles(sites[name])) {
        const report = await validator.validateString(pageText(path.join(sites[name], file)), file);
        for (const result of report.results)
          for (const m of result.messages) found.push(`${file}:${m.line}:${m.column} ${m.ruleId}: ${m.message} (${m.selector})`);
      }
      assert.deepEqual(found, []);
    });

    test(`${name}: axe-core finds no violation once the charts are drawn`, async () => {
      const server = await startStaticServer(sites[name]);
      const found = [];
      try {
        for (const file of htmlFiles(sites[name])) {
          await withPage(context, server.url + file, [], async (page) => {
            for (const id of await page.$$eval('div.pv-chart', (charts) => charts.map((chart) => chart.id)))
              await page.locator(`#${id}[data-pv-ready="1"]`).waitFor({ state: 'attached' });
            await page.addScriptTag({ path: axeScript });
            const { violations } = await page.evaluate(() => window.axe.run(document));
            for (const v of violations)
              for (const node of v.nodes) found.push(`${file} ${v.id} (${v.impact}): ${v.help} at ${node.target.join(' ')}`);
          });
        }
      } finally {
        await server.close();
      }
      assert.deepEqual(found, []);
    });
  }

  test('the button keeps the size the author gave it and shows its tooltip', async () => {
    const server = await startStaticServer(sites.author);
    try {
      await withPage(context, server.url + 'drawn.html', ['Drawn'], async (page) => {
        const button = page.locator('button#ShowData');
        const box = await button.boundingBox();
        assert.deepEqual([box.width, box.height], [120, 32]);
        assert.equal(await button.getAttribute('title'), "The chart's values as a table");
        await button.click();
        await page.locator('#Drawn[data-pv-view="table"]').waitFor({ state: 'attached' });
      });
    } finally {
      await server.close();
    }
  });
});
