// Builds the test site the way a web author would: a page made with the plotvane command beside
// the chart run-time it loads.
import { execFile } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const buildDir = path.resolve(repoRoot, process.env.PV_BUILD_DIR || 'build');
const plotvaneBinary = path.join(buildDir, 'bin', 'plotvane');
// PV_RUNTIME_JS lets the run-time's author try a working copy without touching the tree.
const runtimeFile = path.resolve(repoRoot, process.env.PV_RUNTIME_JS || 'install/runtime/plotvane.js');

export function contentDocument(rows, cols, values) {
  const list = (tag, items) => items.map((item) => `<${tag}>${item}</>`).join('');
  return `<xml><rows>${list('row', rows)}</><cols>${list('col', cols)}</><data>${list('value', values)}</></>`;
}

// Runs the plotvane command on the shipped installation; a failure carries what it printed.
export async function plotvane(...args) {
  try {
    const { stdout } = await run(plotvaneBinary, ['--install', path.join(repoRoot, 'install'), ...args], {
      timeout: 20000,
      maxBuffer: 16 * 1024 * 1024,
    });
    return stdout;
  } catch (error) {
    throw new Error(`plotvane ${args.join(' ')} failed: ${error.stderr || error.message}`);
  }
}

// The number of values the engine itself draws for a document: one image map area each.
export async function engineMarkCount(workDir, contentsFile, chartClass, width, height) {
  const map = await plotvane('chart', 'draw', contentsFile, '--class', chartClass, '--width', String(width),
    '--height', String(height), '--format', 'png', '-o', path.join(workDir, 'engine.png'), '--map-href', 'x.html');
  return (map.match(/<AREA\b/g) || []).length;
}

// Creates a fresh work folder with site/ (page and run-time) and the documents beside it.
// charts: [{ id, className, width, height, rows, cols, values, settings: [KEY=VALUE...] }]
export async function buildSite({ title, intro, charts, buttons }) {
  for (const [file, what] of [[plotvaneBinary, 'the plotvane command (build it first)'], [runtimeFile, 'the chart run-time']])
    if (!existsSync(file)) throw new Error(`${what} is missing: ${file}`);

  const workDir = mkdtempSync(path.join(os.tmpdir(), 'plotvane-e2e-'));
  try {
    return await fillSite(workDir, { title, intro, charts, buttons });
  } catch (error) {
    rmSync(workDir, { recursive: true, force: true });
    throw error;
  }
}

// Documents and the page skeleton are windows-1252 bytes, as the plotvane command keeps them.
async function fillSite(workDir, { title, intro, charts, buttons }) {
  const siteDir = path.join(workDir, 'site');
  mkdirSync(path.join(siteDir, 'plotvane'), { recursive: true });
  copyFileSync(runtimeFile, path.join(siteDir, 'plotvane', 'plotvane.js'));

  const page = path.join(workDir, 'source.html');
  writeFileSync(page, '<!DOCTYPE html><html><head><meta charset="windows-1252"><title>' + title + '</title>' +
    '<link rel="icon" href="data:,">' +
    '<style>body{font-family:sans-serif;margin:24px;background:#fff}' +
    '.pv-chart{display:inline-block;vertical-align:top;margin:0 24px 24px 0;border:1px solid #ccc}' +
    '.pv-button{display:block;margin-bottom:24px}</style></head>' +
    `<body><h1>${title}</h1><p>${intro}</p></body></html>`, 'latin1');

  for (const chart of charts) {
    const contents = path.join(workDir, `${chart.id}.xml`);
    writeFileSync(contents, contentDocument(chart.rows, chart.cols, chart.values), 'latin1');
    chart.contentsFile = contents;
    await plotvane('page', 'insert', page, '--class', 'chart', '--id', chart.id, '--class-name', chart.className,
      '--width', String(chart.width), '--height', String(chart.height), '--contents', contents);
    if (chart.settings?.length) await plotvane('page', 'set', page, '--id', chart.id, ...chart.settings);
  }
  for (const button of buttons) await plotvane('page', 'insert', page, '--class', 'button', '--id', button.id, ...button.settings);
  await plotvane('page', 'render', page, '-o', path.join(siteDir, 'index.html'));
  return { workDir, siteDir };
}
