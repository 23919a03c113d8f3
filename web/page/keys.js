// Keys as the PC gives them, from the browser's key events: one character, or 0 and the scan
// code for the extended keys; the same table as the desktop monitor's windows. The browser's
// own use of a key (F5 reloading, F1 help, Alt opening a menu, Backspace going back) is held
// back wherever a page can hold it.
import { CP437 } from './pc_data.js';

const NONE = 0;

// The scan codes of a key alone, with Shift, with Ctrl and with Alt (NONE: the PC gives none).
const EXTENDED_KEYS = {
  F1: [59, 84, 94, 104], F2: [60, 85, 95, 105], F3: [61, 86, 96, 106], F4: [62, 87, 97, 107],
  F5: [63, 88, 98, 108], F6: [64, 89, 99, 109], F7: [65, 90, 100, 110], F8: [66, 91, 101, 111],
  F9: [67, 92, 102, 112], F10: [68, 93, 103, 113],
  Home: [71, 71, 119, NONE], ArrowUp: [72, 72, NONE, NONE], PageUp: [73, 73, 132, NONE],
  ArrowLeft: [75, 75, 115, NONE], ArrowRight: [77, 77, 116, NONE], End: [79, 79, 117, NONE],
  ArrowDown: [80, 80, NONE, NONE], PageDown: [81, 81, 118, NONE], Insert: [82, 82, NONE, NONE],
  Delete: [83, 83, NONE, NONE],
};

// Alt with a letter gives the letter key's scan code; Alt with a digit of the top row 120-129.
const ALT_LETTERS = [30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44];
const ALT_ONE = 120;
const ALT_MINUS = 130;
const ALT_EQUALS = 131;
const CTRL_AT = 3;
const ENTER = 13, BACKSPACE = 8, ESC = 27;

const CONTROL_KEYS = {
  Digit6: [30], Minus: [31], BracketLeft: [27], Backslash: [28], BracketRight: [29], Enter: [10], NumpadEnter: [10],
  Backspace: [127], Digit2: [0, CTRL_AT],
};

const FROM_UNICODE = new Map();
for (let i = 0x80; i < 0x100; ++i) if (!FROM_UNICODE.has(CP437[i])) FROM_UNICODE.set(CP437[i], i);

function extended(scanCode) {
  return scanCode === NONE ? null : [0, scanCode];
}

function letterOf(code) {
  return /^Key[A-Z]$/.test(code) ? code.charCodeAt(3) - 65 : -1;
}

function altKey(code) {
  const letter = letterOf(code);
  if (letter >= 0) return [0, ALT_LETTERS[letter]];
  const digit = /^Digit[0-9]$/.exec(code);
  if (digit) return [0, code === 'Digit0' ? ALT_ONE + 9 : ALT_ONE + Number(code[5]) - 1];
  if (code === 'Minus') return [0, ALT_MINUS];
  if (code === 'Equal') return [0, ALT_EQUALS];
  return null;
}

function controlKey(code) {
  const letter = letterOf(code);
  if (letter >= 0) return [letter + 1];
  return CONTROL_KEYS[code] || null;
}

// The character a typed text stands for: ASCII as it is, others by code page 437; none for a
// character the PC has not.
function typed(text) {
  if ([...text].length !== 1) return null;
  const point = text.codePointAt(0);
  if (point < 0x20 || point === 0x7f) return null;
  if (point < 0x80) return [point];
  const pc = FROM_UNICODE.get(text);
  return pc === undefined ? null : [pc];
}

// The PC key of a keydown event, as the bytes of a Key message; null for a key the PC has not
// (or one the page leaves to the browser: Tab moves between the page's controls).
export function pcKeyOf(event) {
  // AltGr (which some systems report as Ctrl and Alt together) types a character.
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  const shift = event.shiftKey, control = event.ctrlKey && !altGraph, alt = event.altKey && !altGraph;
  if (event.isComposing || event.metaKey) return null;
  const ext = EXTENDED_KEYS[event.key];
  if (ext) {
    if (alt) return extended(ext[3]);
    if (control) return extended(ext[2]);
    return extended(shift ? ext[1] : ext[0]);
  }
  if (alt) return altKey(event.code);
  if (control) return controlKey(event.code);
  switch (event.key) {
    case 'Enter': return [ENTER];
    case 'Backspace': return [BACKSPACE];
    case 'Escape': return [ESC];
    case 'Tab': return null;
    default: return typed(event.key);
  }
}

// The ten function keys for the on-screen row of buttons.
export function functionKey(number) {
  return [0, EXTENDED_KEYS[`F${number}`][0]];
}
