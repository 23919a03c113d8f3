// The instructor's page in a browser beside a student's, both served by ks-web from a classroom
// of the sample course: a wrong password refused and the right one let in; the class table
// following a student who signs in and starts a lesson, without a reload; the student's screen
// watched with the very rows the student's page shows, followed when the student's program ends
// and starts again, and keys typed on the watching page reaching nobody; the student's session
// ended after a confirm, the student's page back at the sign-in form with the reason; a student
// added to the roster; a new class passphrase, after which only it signs a student in; the
// instructor's sign-out.
// Usage: node instructor_page_test.mjs BUILD_DIR SOURCE_DIR
import { resolve } from 'node:path';
import { fail, until } from './lib/browser.mjs';
import { inClassroom } from './lib/ks_web.mjs';
import { pageScreens } from './lib/page_screens.mjs';

const buildDir = resolve(process.argv[2]);
const student = '1002', passphrase = 'harvest moon', password = 'lantern-keeper';
await inClassroom({ buildDir, name: 'instructor-page', passphrase, password }, async ({ classroom, browser }) => {
  const errors = [];
  const open = async (path) => {
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport({ width: 1500, height: 1000 });
    page.on('pageerror', (error) => errors.push(`${path}: ${error.message}`));
    await page.goto(`${classroom.origin}${path}`);
    return page;
  };
  const state = (page) => page.evaluate(() => window.kestrune && window.kestrune.state);
  const text = (page, selector) => page.$eval(selector, (element) => element.textContent);

  // ---- Signing in ----
  const teacher = await open('/instructor');
  await until('the instructor\'s sign-in form', async () => (await state(teacher)) === 'signed-out');
  await teacher.type('#password', 'lantern');
  await teacher.keyboard.press('Enter');
  await until('the wrong password refused', async () => (await text(teacher, '#signin-message')) === 'The password is not right.',
    15, () => text(teacher, '#signin-message'));
  if ((await state(teacher)) !== 'signed-out') fail('a wrong password signed the instructor in');
  await teacher.$eval('#password', (input) => { input.value = ''; });
  await teacher.type('#password', password);
  await teacher.keyboard.press('Enter');
  await until('the instructor signed in', async () => (await state(teacher)) === 'signed-in');

  // The class table: one row a student, the cells by column.
  const row = (number) => teacher.evaluate((number) => {
    const tr = document.querySelector(`#class-rows tr[data-student="${number}"]`);
    if (!tr || tr.hidden) return null;
    const cells = {};
    for (const cell of tr.querySelectorAll('[data-column]')) cells[cell.dataset.column] = cell.textContent;
    return cells;
  }, number);
  const rowShows = (number, wanted) => until(`student ${number}'s row showing ${JSON.stringify(wanted)}`, async () => {
    const cells = await row(number);
    return cells && Object.entries(wanted).every(([column, value]) => cells[column] === value);
  }, 20, async () => JSON.stringify(await row(number)));
  await rowShows('1001', { name: 'Robin Fairweather', signedIn: 'No', program: '—', idle: '—' });
  await rowShows(student, { name: 'Sam Oakley', signedIn: 'No', program: '—', lesson: '—' });
  const loadsBefore = await teacher.evaluate(() => performance.getEntriesByType('navigation').length);

  // ---- A student signs in and starts a lesson: the row follows ----
  const pupil = await open('/');
  const pupilScreens = pageScreens(pupil, buildDir);
  await until('the student\'s sign-in form', async () => (await state(pupil)) === 'signed-out');
  await pupil.type('#student', student);
  await pupil.type('#passphrase', passphrase);
  await pupil.keyboard.press('Enter');
  await pupilScreens.waitMono('Version 2.00');
  await rowShows(student, { signedIn: 'Yes', program: 'KSMENU', lesson: '—' });

  // ---- Watching the student: the same screen; a program ended and started again is followed ----
  const watchScreens = pageScreens(teacher, buildDir, 'watch');
  const watchState = () => teacher.evaluate(() => window.kestrune.watch.state);
  await teacher.click(`#class-rows tr[data-student="${student}"] button.watch`);
  await until('the watch open', async () => (await watchState()) === 'watching', 15, watchState);
  await watchScreens.waitMono('Version 2.00');
  // The watched screen is read out while the focus is in the watch, not while it is in the class.
  const hearing = () => teacher.$eval('#watch-announce', (live) => live.getAttribute('aria-live'));
  if ((await hearing()) !== 'polite') fail('the watch opened is not read out');
  await teacher.focus('#filter');
  await until('the watch quiet with the focus in the class', async () => (await hearing()) === 'off', 15, hearing);
  await pupil.keyboard.press('F9');
  await until('the student\'s program ended', () => pupil.$eval('#notice-text', (p) => p.textContent === 'The lesson has ended.'));
  await until('the watch told of the ended program', async () => (await watchState()) === 'program-ended', 15, watchState);
  await pupil.click('#notice-action');
  await pupilScreens.waitMono('Version 2.00');
  await until('the watch on again', async () => (await watchState()) === 'watching', 20, watchState);
  await watchScreens.waitMono('Version 2.00');

  for (const [key, wanted] of [['Enter', 'Kestrune Main Menu'], ['1', 'Presenter Program'], ['Enter', 'NIGHTSKY   THEMOON'],
    ['Enter', 'You have chosen NIGHTSKY'], ['Enter', 'Finding Your Way Among the Stars']]) {
    await pupil.keyboard.press(key);
    await pupilScreens.waitMono(wanted);
  }
  await rowShows(student, { signedIn: 'Yes', program: 'KSPLAY', lesson: 'NIGHTSKY' });
  // The idle time counts up on the page between the server's word.
  const idle = (await row(student)).idle;
  if (!/^\d+:\d\d$/.test(idle)) fail(`the idle time reads "${idle}"`);
  if ((await teacher.evaluate(() => performance.getEntriesByType('navigation').length)) !== loadsBefore) fail('the instructor\'s page was reloaded');
  await watchScreens.waitMono('Finding Your Way Among the Stars');
  if ((await watchScreens.monoText()) !== (await pupilScreens.monoText())) fail('the watched screen is not the student\'s');
  // Keys typed on the watching page, on the watched screen and on the page itself, go nowhere:
  // the student's next Enter brings the very next frame, and the watch stays open (a message
  // from the watching page would have it closed).
  await teacher.click('#watch-screens canvas');
  await teacher.keyboard.press('Enter');
  await teacher.keyboard.type('polaris');
  await teacher.keyboard.press('Enter');
  await teacher.$eval('#watch-title', (title) => title.focus());
  await teacher.keyboard.press('Enter');
  await pupil.keyboard.press('Enter');
  await pupilScreens.waitMono('The Plough');
  if ((await pupilScreens.monoText()).includes('What is the name of that star?')) fail('the keys typed on the watching page reached the student');
  await watchScreens.waitMono('The Plough');
  if ((await watchScreens.monoText()) !== (await pupilScreens.monoText())) fail('the watched screen fell behind the student\'s');
  if ((await teacher.evaluate(() => window.kestrune.watch.state)) !== 'watching') fail('the watch was closed by the keys typed on it');
  await pupil.keyboard.press('Enter');
  await pupilScreens.waitMono('What is the name of that star?');
  await watchScreens.waitMono('What is the name of that star?');

  // ---- Ending the student's session, after a confirm ----
  const endButton = `#class-rows tr[data-student="${student}"] button.end`;
  await teacher.click(endButton);
  await until('the confirm step', () => teacher.$eval('#confirm', (dialog) => dialog.open));
  await teacher.click('#confirm button[value="cancel"]');
  await rowShows(student, { signedIn: 'Yes' });
  if ((await state(pupil)) !== 'signed-in') fail('a cancelled end ended the session');
  await teacher.click(endButton);
  await until('the confirm step again', () => teacher.$eval('#confirm', (dialog) => dialog.open));
  await teacher.click('#confirm-ok');
  await until('the student\'s page at the sign-in form', async () => (await state(pupil)) === 'signed-out' &&
    (await text(pupil, '#signin-message')).includes('ended by the instructor'), 20,
  async () => `${await state(pupil)}: ${await text(pupil, '#signin-message')}`);
  await rowShows(student, { signedIn: 'No', program: '—', idle: '—' });
  await until('the watch told of the end', async () => (await text(teacher, '#watch-state')) === 'The student\'s session has ended.',
    15, () => text(teacher, '#watch-state'));

  // ---- The roster: a student added shows on the roster and in the class ----
  await teacher.click('#views button[data-view="roster-view"]');
  await until('the roster listed', async () => (await text(teacher, '#roster-rows')).includes('Jo Marsh'));
  await teacher.type('#add-student', '1001');
  await teacher.type('#add-name', 'Twice Over');
  await teacher.click('#roster-add button[type=submit]');
  await until('a student already on the roster refused', async () =>
    (await text(teacher, '#roster-message')) === 'Student 1001 is already on the roster.', 15, () => text(teacher, '#roster-message'));
  await teacher.$$eval('#add-student, #add-name', (inputs) => inputs.forEach((input) => { input.value = ''; }));
  await teacher.type('#add-student', '2024');
  await teacher.type('#add-name', 'Kit Larkspur');
  await teacher.click('#roster-add button[type=submit]');
  await until('the new student on the roster', async () => (await text(teacher, '#roster-rows')).includes('Kit Larkspur'),
    15, () => text(teacher, '#roster-message'));
  await teacher.click('#views button[data-view="class-view"]');
  await rowShows('2024', { name: 'Kit Larkspur', signedIn: 'No' });

  // ---- A new class passphrase: two that differ are refused; then only the new one signs in ----
  const newPassphrase = 'winter solstice';
  await teacher.click('#views button[data-view="roster-view"]');
  await teacher.type('#passphrase', newPassphrase);
  await teacher.type('#passphrase-again', 'winter solstic');
  await teacher.click('#passphrase-form button[type=submit]');
  if ((await text(teacher, '#passphrase-message')) !== 'The two passphrases are not the same.') fail('two different passphrases were taken');
  await teacher.type('#passphrase-again', 'e');
  await teacher.click('#passphrase-form button[type=submit]');
  await until('the new passphrase set', async () => (await text(teacher, '#passphrase-message')).startsWith('The class passphrase is set anew.'),
    15, () => text(teacher, '#passphrase-message'));
  const signInWith = async (words) => {
    await pupil.$$eval('#student, #passphrase', (inputs) => inputs.forEach((input) => { input.value = ''; }));
    await pupil.$eval('#signin-message', (p) => { p.textContent = ''; });
    await pupil.type('#student', student);
    await pupil.type('#passphrase', words);
    await pupil.keyboard.press('Enter');
  };
  await signInWith(passphrase);
  await until('the old passphrase refused', async () => (await text(pupil, '#signin-message')).includes('not right'), 15,
    () => text(pupil, '#signin-message'));
  await signInWith(newPassphrase);
  await pupilScreens.waitMono('Version 2.00');

  // ---- Signing out: the sign-in form, and the class no longer given ----
  await teacher.click('#signout');
  await until('the instructor signed out', async () => (await state(teacher)) === 'signed-out');
  const after = await teacher.evaluate(async () => (await fetch('/instructor/class')).status);
  if (after !== 401) fail(`the class is given after the sign-out (${after})`);

  if (errors.length) fail(`the pages reported errors: ${errors.join('; ')}`);
});
console.log('instructor_page: sign-in, the class live, watching, ending, the roster, the passphrase, sign-out');
