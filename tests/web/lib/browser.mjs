// Headless Chromium for the page's tests: Debian's chromium driven by puppeteer-core, from the
// npm folder the build made (web.npm_install), with a fresh profile that is thrown away.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Thrown, so that the test's own clean-up runs (the browser closed, ks-web stopped, its log shown)
// before node ends with the failure.
export function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

export async function launchBrowser(buildDir) {
  const require = createRequire(join(buildDir, 'web-tests', 'package.json'));
  const puppeteer = require('puppeteer-core');
  const profile = mkdtempSync(join(tmpdir(), 'ks-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.KS_CHROMIUM || '/usr/bin/chromium', headless: true, args,
    ignoreDefaultArgs: ['--user-data-dir'], userDataDir: profile,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Waits for a condition to hold, checking every 50 ms up to `seconds`; what the page shows is
// waited on, never a fixed time.
// `shown` may tell what the page showed instead, for the failure's message.
export async function until(what, check, seconds = 15, shown = null) {
  const end = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > end) fail(`never saw ${what}${shown ? `; the page showed:\n${await shown()}` : ''}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
