// Debian's Chromium driven by playwright-core: no browser download, nothing shared with a profile.
import { chromium } from 'playwright-core';

const chromiumArgs = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs, timeout: 20000 });
}

// Opens url in a new page, runs check(page), and fails when the page reported an error on the way;
// the page is closed whatever happens.
export async function withPage(context, url, readyIds, check, { initScript } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.setDefaultTimeout(4000);
  page.setDefaultNavigationTimeout(10000);
  try {
    if (initScript) await page.addInitScript(initScript);
    await page.goto(url);
    for (const id of readyIds) await page.locator(`#${id}[data-pv-ready="1"]`).waitFor({ state: 'attached' });
    await check(page);
  } catch (error) {
    if (problems.length) error.message += `\nThe page also reported:\n${problems.join('\n')}`;
    throw error;
  } finally {
    await page.close().catch(() => {});
  }
  if (problems.length) throw new Error(`The page reported errors:\n${problems.join('\n')}`);
}
