// The instructor's own machine in the instructor's page, on a real ks-web: KSMENU's opening screen
// and main menu, the Reporter started from it on the class's course; a second instructor page
// that opens the machine takes it over on the same screen, the first one says so and takes it
// back with one button.
// Usage: node instructor_machine_test.mjs BUILD_DIR SOURCE_DIR
import { resolve } from 'node:path';
import { fail, until } from './lib/browser.mjs';
import { inClassroom } from './lib/ks_web.mjs';
import { pageScreens } from './lib/page_screens.mjs';

const buildDir = resolve(process.argv[2]);
const password = 'chalk and slate';
await inClassroom({ buildDir, name: 'instructor-machine', passphrase: 'any class passphrase', password }, async ({ classroom, browser }) => {
  const errors = [];
  const machineState = (page) => page.evaluate(() => window.kestrune.machine.state);
  // An instructor's page of its own (its own cookies), signed in, on the machine's view.
  const openMachine = async () => {
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport({ width: 1500, height: 1000 });
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${classroom.origin}/instructor`);
    await until('the sign-in form', () => page.evaluate(() => window.kestrune.state === 'signed-out'));
    await page.type('#password', password);
    await page.keyboard.press('Enter');
    await until('the instructor signed in', () => page.evaluate(() => window.kestrune.state === 'signed-in'));
    await page.click('#views button[data-view="machine-view"]');
    return page;
  };

  const first = await openMachine();
  const screens = pageScreens(first, buildDir, 'machine');
  await screens.waitMono('Version 2.00', 30);
  await first.keyboard.press('Enter');
  await screens.waitMono('Kestrune Main Menu');
  const menu = await screens.monoText();
  for (const choice of ['Reporter', 'Author', 'Preparer']) if (!menu.includes(choice)) fail(`the main menu offers no ${choice}:\n${menu}`);
  await first.keyboard.press('2');
  await screens.waitMono('Kestrune Reporter', 30);
  await screens.waitMono('Which drive holds the course?');

  // A second page takes the machine over where it stands; the first takes it back.
  const second = await openMachine();
  await pageScreens(second, buildDir, 'machine').waitMono('Which drive holds the course?', 30);
  await until('the first page told of the other page', async () => (await machineState(first)) === 'taken-over', 15,
    () => machineState(first));
  const notice = await first.$eval('#notice-text', (p) => p.textContent);
  if (notice !== 'Your machine is in use on another instructor page.') fail(`the first page says "${notice}"`);
  await first.click('#notice-action');
  await until('the machine back on the first page', async () => (await machineState(first)) === 'signed-in', 15,
    () => machineState(first));
  await screens.waitMono('Which drive holds the course?');
  await until('the second page told', async () => (await machineState(second)) === 'taken-over', 15, () => machineState(second));
  if (errors.length) fail(`the pages reported errors: ${errors.join('; ')}`);
});
console.log('instructor_machine: KSMENU and the Reporter in the instructor\'s page, taken over and back');
