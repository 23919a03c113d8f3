// The page when its connection drops (the server killed, as a dropped network looks to a page)
// and the server comes back: the page says it is reconnecting and tries again by itself; the
// server started again knows no session, so the page asks the student to sign in again, and
// after that the lesson's programs start afresh.
// Usage: node page_reconnect_test.mjs BUILD_DIR SOURCE_DIR
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fail, launchBrowser, until } from './lib/browser.mjs';
import { makeClassroom, serveClassroom } from './lib/ks_web.mjs';
import { pageScreens } from './lib/page_screens.mjs';

const buildDir = resolve(process.argv[2]);
const work = mkdtempSync(join(tmpdir(), 'ks-page-reconnect-'));
const student = '1001', passphrase = 'seven sisters';
const root = makeClassroom({ buildDir, work, passphrase });
let classroom = await serveClassroom({ buildDir, work, root });
const { browser, close } = await launchBrowser(buildDir);
let ok = false;
try {
  const page = await browser.newPage();
  const screens = pageScreens(page, buildDir);
  const state = () => page.evaluate(() => window.kestrune && window.kestrune.state);
  const signIn = async () => {
    await page.$$eval('#student, #passphrase', (inputs) => inputs.forEach((input) => { input.value = ''; }));
    await page.type('#student', student);
    await page.type('#passphrase', passphrase);
    await page.keyboard.press('Enter');
    await until('the signed-in state', async () => (await state()) === 'signed-in');
  };
  await page.goto(`${classroom.origin}/`);
  await until('the sign-in form', async () => (await state()) === 'signed-out');
  await signIn();
  await screens.waitMono('Version 2.00');

  const port = new URL(classroom.origin).port;
  await classroom.close('SIGKILL');
  await until('the page reconnecting', async () => (await state()) === 'reconnecting', 15, state);
  const said = await page.$eval('#state', (p) => p.textContent);
  if (!/^Reconnecting in \d+ s/.test(said)) fail(`the state line says "${said}"`);

  classroom = await serveClassroom({ buildDir, work, root, listen: `127.0.0.1:${port}` });
  await until('the sign-in form again', async () => (await state()) === 'signed-out', 40);
  const message = await page.$eval('#signin-message', (p) => p.textContent);
  if (!message.includes('Your session has ended')) fail(`the form says "${message}"`);
  await signIn();
  await screens.waitMono('Version 2.00');
  ok = true;
} finally {
  await close();
  await classroom.close();
  if (!ok) console.error(readFileSync(join(work, 'ks-web.log'), 'utf8'));
  rmSync(work, { recursive: true, force: true });
}
console.log('page_reconnect: the page came back by itself and asked for a new sign-in');
