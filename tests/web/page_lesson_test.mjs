// A student in a browser: the page in headless Chromium, served by ks-web from a classroom of the
// sample course, signs in, and the sample lesson NIGHTSKY is walked from KSMENU's opening screen
// to the Plough picture and on to the summary, the screens read from the canvases' pixels with
// the glyph reader; the tones of a right answer are scheduled; a reload midway comes back on the
// same screen; a wrong passphrase and an unknown student are refused with the server's message.
// Usage: node page_lesson_test.mjs BUILD_DIR SOURCE_DIR
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fail, launchBrowser, until } from './lib/browser.mjs';
import { pageScreens } from './lib/page_screens.mjs';
import { startKsWeb } from './lib/ks_web.mjs';

const buildDir = resolve(process.argv[2]);
const work = mkdtempSync(join(tmpdir(), 'ks-page-lesson-'));
const student = '1003', passphrase = 'orion belt';
const classroom = await startKsWeb({ buildDir, work, passphrase });
const { browser, close } = await launchBrowser(buildDir);
let ok = false;
try {
  const errors = [];
  // The page the student uses, in a browser context of its own (its own cookies).
  let page, screens;
  const open = async () => {
    page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport({ width: 1600, height: 1000 });
    page.on('pageerror', (error) => errors.push(error.message));
    screens = pageScreens(page, buildDir);
    await page.goto(`${classroom.origin}/`);
    await until('the sign-in form', async () => (await state()) === 'signed-out');
    return page;
  };
  const state = (on = page) => on.evaluate(() => window.kestrune && window.kestrune.state);
  const press = async (...keys) => { for (const key of keys) await page.keyboard.press(key); };
  const signIn = async () => {
    await page.$$eval('#student, #passphrase', (inputs) => inputs.forEach((input) => { input.value = ''; }));
    await page.type('#student', student);
    await page.type('#passphrase', passphrase);
    await page.keyboard.press('Enter');
    await until('the signed-in state', async () => (await state()) === 'signed-in');
  };
  await open();

  // A wrong passphrase, and a number the class's record file has not: the server's words under
  // the form, still signed out, and no machine folder made for anyone.
  const refused = 'The student number or the class passphrase is not right.';
  for (const [number, words] of [[student, 'orion'], ['4242', passphrase]]) {
    await page.$eval('#signin-message', (p) => { p.textContent = ''; });
    await page.$$eval('#student, #passphrase', (inputs) => inputs.forEach((input) => { input.value = ''; }));
    await page.type('#student', number);
    await page.type('#passphrase', words);
    await page.click('#signin-form button[type=submit]');
    await until(`the refusal of ${number}`, () => page.$eval('#signin-message', (p, refused) => p.textContent === refused, refused));
    if ((await state()) !== 'signed-out') fail(`student ${number} was signed in`);
  }
  if (existsSync(join(classroom.root, 'students', student)) || existsSync(join(classroom.root, 'students', '4242')))
    fail('a refused sign-in made a machine folder');

  await signIn();
  const status = await page.$eval('#state', (p) => p.textContent);
  if (!status.includes(student)) fail(`the state line says "${status}"`);
  if (!existsSync(join(classroom.root, 'students', student))) fail('the student signed in has no machine folder');

  await screens.waitMono('Version 2.00');
  await press('Enter');
  await screens.waitMono('Kestrune Main Menu');
  await press('1');
  await screens.waitMono('Presenter Program');
  await press('Enter');
  await screens.waitMono('NIGHTSKY   THEMOON');
  await press('Enter');
  await screens.waitMono('You have chosen NIGHTSKY');
  await press('Enter');
  await screens.waitMono('Finding Your Way Among the Stars');
  await press('Enter');
  await screens.waitMono('The Plough');

  // A reload midway: the page comes back signed in, on the same screen.
  const before = await screens.monoText();
  await page.reload();
  await until('the page signed in again after the reload', async () => (await state()) === 'signed-in');
  await screens.waitMono('The Plough');
  if ((await screens.monoText()) !== before) fail('the screen after the reload is not the one before it');

  // The same student signs in from another browser: that page takes the lesson over on the same
  // screen, and the first one says so.
  const first = page;
  await open();
  await signIn();
  await screens.waitMono('The Plough');
  await until('the first page told of the other sign-in', () => first.$eval('#notice-text', (p) => p.textContent.includes('signed in on another page')));
  if ((await state(first)) !== 'taken-over') fail(`the page taken over says "${await state(first)}"`);

  await page.focus('#screens');
  await press('Enter');
  await screens.waitMono('What is the name of that star?');
  // For a screen reader: the new frame's rows, and the row where the answer is typed.
  await until('the question announced', () => page.$eval('#announce', (live) =>
    live.textContent.includes('What is the name of that star?') && /Row \d+, typing here/.test(live.textContent)));
  const heardBefore = await page.evaluate(() => window.kestrune.speaker.played.length);
  await page.keyboard.type('polaris');
  await press('Enter');
  await screens.waitMono('Look at other monitor for graphics');
  await press('Enter');
  // The Plough on the colour display: the picture in many colours, the prompt drawn on it.
  await screens.waitColour('Press [Enter]');
  const colours = await page.evaluate(() => {
    const canvas = window.kestrune.monitors.displays.get(2).canvas;
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const seen = new Set();
    for (let i = 0; i < rgba.length; i += 4) seen.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
    return seen.size;
  });
  if (colours < 3) fail(`the colour display shows ${colours} colours, not a picture`);
  await until('the picture announced', () => page.$eval('#announce', (live) => live.textContent.includes('A picture is on the colour display.')));
  await press('Enter');
  await screens.waitMono('Right: Polaris, the Pole Star.');
  // The right answer's tune, T200L16O4CEGO5C8 (O2 holds A 440 Hz): C, E, G and the C above, one after another.
  const tune = await until('the tune of the right answer', async () => {
    const played = await page.evaluate(() => window.kestrune.speaker.played);
    const heard = played.slice(heardBefore).filter((tone) => tone.frequency > 0);
    return heard.length >= 4 ? heard : null;
  }, 15, async () => JSON.stringify(await page.evaluate(() => window.kestrune.speaker.played)));
  const notes = tune.slice(0, 4).map((tone) => Math.round(tone.frequency));
  if (JSON.stringify(notes) !== JSON.stringify([1047, 1319, 1568, 2093])) fail(`the tune's notes were ${notes}`);
  for (let i = 0; i < 4; ++i) {
    if (tune[i].at === null) fail('the tune was not played: the audio never started');
    if (i > 0 && tune[i].at < tune[i - 1].at + tune[i - 1].seconds - 1e-6) fail('the tune\'s notes overlap');
  }

  await press('Enter');
  await screens.waitMono('True or false?');
  await page.keyboard.type('false');
  await press('Enter');
  await screens.waitMono('Right, it is false.');
  await press('Enter');
  await screens.waitMono('Match each constellation');
  await page.keyboard.type('cabd');
  await press('Enter');
  await screens.waitMono('Well matched.');
  await press('Enter');
  await screens.waitMono('Clear skies!');
  await press('Enter');
  await screens.waitMono('You are now leaving the lesson');
  await screens.waitMono('Score =  100  %');

  // The same screen as text for a screen reader: the rows, and what the live region said.
  await until('the summary in the screen text', () => page.$eval('#rows', (list) => list.textContent.includes('Summary of The Lesson')));
  await until('the summary announced', () => page.$eval('#announce', (live) => live.textContent.includes('Score =  100  %')));

  // The mute button silences the speaker; the larger-text mode puts the screen's text on view.
  await page.click('#mute');
  const muted = await page.evaluate(() => [document.getElementById('mute').getAttribute('aria-pressed'),
    window.kestrune.speaker.output.gain.value]);
  if (muted[0] !== 'true' || muted[1] !== 0) fail(`the mute button left ${muted}`);
  if (await page.$eval('#text-view', (view) => view.getBoundingClientRect().height > 100)) fail('the screen text is on view before it is asked for');
  await page.click('#larger');
  if (!(await page.$eval('#text-view', (view) => view.getBoundingClientRect().height > 100))) fail('the larger-text mode does not show the screen text');
  await page.focus('#screens');

  // Back at KSMENU's title screen; the on-screen F9 button and the keyboard's F9 end it.
  await press('Enter');
  await screens.waitMono('Presenter Program');
  await page.click('#fkeys button:nth-child(9)');
  await screens.waitMono('Kestrune Main Menu');
  await press('F9');
  await screens.waitMono('Version 2.00');
  await press('F9');
  await until('the lesson\'s end on the page', () => page.$eval('#notice-text', (p) => p.textContent.includes('The lesson has ended.')));
  ok = errors.length === 0;
  if (!ok) fail(`the page reported errors: ${errors.join('; ')}`);
} finally {
  await close();
  await classroom.close();
  if (!ok) console.error(readFileSync(classroom.log, 'utf8'));
  rmSync(work, { recursive: true, force: true });
}
console.log('page_lesson: NIGHTSKY walked in the browser');
