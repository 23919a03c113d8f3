// The keys the page sends, in Chromium: each browser key event, with its modifiers, and the PC
// key the page encodes for it (the desktop monitor's table: one character, or 0 and the scan
// code; nothing for a key the PC has not); and F5 on the screen does not reload the page.
// Usage: node page_keys_test.mjs BUILD_DIR SOURCE_DIR
import { join, resolve } from 'node:path';
import { fail, launchBrowser } from './lib/browser.mjs';
import { serveFiles } from './lib/static_server.mjs';

const buildDir = resolve(process.argv[2]);
const S = { shiftKey: true }, C = { ctrlKey: true }, A = { altKey: true };
const CASES = [
  ['a', 'KeyA', {}, [97]], ['A', 'KeyA', S, [65]], ['5', 'Digit5', {}, [53]], [' ', 'Space', {}, [32]],
  ['Enter', 'Enter', {}, [13]], ['Enter', 'NumpadEnter', {}, [13]], ['Backspace', 'Backspace', {}, [8]],
  ['Escape', 'Escape', {}, [27]], ['Tab', 'Tab', {}, null],
  ['ArrowUp', 'ArrowUp', {}, [0, 72]], ['ArrowDown', 'ArrowDown', {}, [0, 80]], ['ArrowLeft', 'ArrowLeft', {}, [0, 75]],
  ['ArrowRight', 'ArrowRight', {}, [0, 77]], ['PageUp', 'PageUp', {}, [0, 73]], ['PageDown', 'PageDown', {}, [0, 81]],
  ['Home', 'Home', {}, [0, 71]], ['End', 'End', {}, [0, 79]], ['Insert', 'Insert', {}, [0, 82]], ['Delete', 'Delete', {}, [0, 83]],
  ['Home', 'Numpad7', {}, [0, 71]], ['7', 'Numpad7', {}, [55]],
  ['F1', 'F1', {}, [0, 59]], ['F5', 'F5', {}, [0, 63]], ['F10', 'F10', {}, [0, 68]], ['F1', 'F1', S, [0, 84]],
  ['F3', 'F3', C, [0, 96]], ['F9', 'F9', A, [0, 112]],
  ['c', 'KeyC', C, [3]], ['z', 'KeyZ', C, [26]], ['Enter', 'Enter', C, [10]], ['Backspace', 'Backspace', C, [127]],
  ['2', 'Digit2', C, [0, 3]], ['[', 'BracketLeft', C, [27]], ['Home', 'Home', C, [0, 119]], ['PageUp', 'PageUp', C, [0, 132]],
  ['PageDown', 'PageDown', C, [0, 118]], ['ArrowUp', 'ArrowUp', C, null],
  ['x', 'KeyX', A, [0, 45]], ['q', 'KeyQ', A, [0, 16]], ['1', 'Digit1', A, [0, 120]], ['0', 'Digit0', A, [0, 129]],
  ['-', 'Minus', A, [0, 130]], ['=', 'Equal', A, [0, 131]], ['Home', 'Home', A, null],
  ['é', 'Digit2', {}, [0x82]], ['£', 'Digit3', S, [0x9c]], ['€', 'KeyE', {}, null],
  ['@', 'KeyQ', { ctrlKey: true, altKey: true, modifierAltGraph: true }, [64]],
];

const server = await serveFiles({ '/': join(buildDir, 'web', 'page') }, (request, response) => {
  if (request.url !== '/session') return false;
  response.writeHead(401, { 'Content-Type': 'text/plain' });
  response.end('not signed in');
  return true;
});
const { browser, close } = await launchBrowser(buildDir);
let failures = 0;
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.kestrune && window.kestrune.state === 'signed-out');
  const got = await page.evaluate(async (cases) => {
    const { pcKeyOf } = await import('/keys.js');
    return cases.map(([key, code, modifiers]) => pcKeyOf(new KeyboardEvent('keydown', { key, code, ...modifiers })));
  }, CASES);
  CASES.forEach(([key, code, modifiers, wanted], i) => {
    if (JSON.stringify(got[i]) === JSON.stringify(wanted)) return;
    console.error(`${key} (${code}, ${JSON.stringify(modifiers)}): the page sends ${JSON.stringify(got[i])}, the PC gives ${JSON.stringify(wanted)}`);
    ++failures;
  });

  // F5 and Backspace pressed on the screen go to the PC, held back from the browser.
  await page.evaluate(() => {
    document.getElementById('signin').hidden = true;
    document.getElementById('lesson').hidden = false;
    window.held = [];
    window.addEventListener('keydown', (event) => window.held.push(event.defaultPrevented));
  });
  await page.focus('#screens');
  await page.keyboard.press('F5');
  await page.keyboard.press('Backspace');
  if (JSON.stringify(await page.evaluate(() => window.held)) !== '[true,true]') fail('F5 or Backspace went to the browser');
} finally {
  await close();
  server.close();
}
if (failures) fail(`${failures} keys are not the PC's`);
console.log(`page_keys: ${CASES.length} keys as the PC gives them; F5 held back from the browser`);
