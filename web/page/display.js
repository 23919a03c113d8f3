// What each monitor shows, dot for dot, from the last state the program sent for its adapter:
// the monochrome display's 720 x 350 dots in 9 x 14 cells in the phosphor's colour, and the
// colour display's 640 x 200 picture (text in 8 x 8 cells at 40 or 80 columns, or the graphic
// modes from the adapter's memory) inside its border, moved by the CRT controller's sync values.
// The desktop monitor's windows draw the same pictures with the same rules; a test compares the
// two pixel for pixel, so a change here is a change there.
import { FONT_8X14, FONT_8X8, PC_COLOURS, GREYS, PHOSPHORS, MONO_LOOKS, MEDIUM_COLOURS } from './pc_data.js';

export const ROWS = 25;
export const MAX_COLUMNS = 80;
export const TEXT_MODE = 0;
export const MEDIUM_RESOLUTION = 1;
export const HIGH_RESOLUTION = 2;

export const MONO_WIDTH = 720;
export const MONO_HEIGHT = 350;
const MONO_CELL_WIDTH = 9;
const MONO_CELL_HEIGHT = 14;

const COLOUR_PICTURE_WIDTH = 640;
const COLOUR_PICTURE_LINES = 200;
const COLOUR_CELL_HEIGHT = 8;
const COLOUR_BORDER_WIDTH = 40;
const COLOUR_BORDER_LINES = 20;
export const COLOUR_WIDTH = COLOUR_PICTURE_WIDTH + 2 * COLOUR_BORDER_WIDTH;
export const COLOUR_HEIGHT = COLOUR_PICTURE_LINES + 2 * COLOUR_BORDER_LINES;
// The colour monitor shows its 200 lines at 4:3: each scan line 2.4 times as high as a dot is wide.
export const COLOUR_SHOWN_HEIGHT = (COLOUR_HEIGHT * 12) / 5;

const FRAMES_A_SECOND = 60;
const CURSOR_BLINK_FRAMES = 8;
const CHARACTER_BLINK_FRAMES = 16;
const UNDERLINE_LINE = 12;
// The lines and blocks (C0h-DFh) carry their eighth dot into the ninth column so that lines join.
const JOINING_FIRST = 0xc0;
const JOINING_LAST = 0xdf;
const BLINK_BIT = 0x80;
const CENTRE_HORIZONTAL_SYNC = 44;
const CENTRE_VERTICAL_SYNC = 28;
const ODD_LINES_OFFSET = 0x2000;
const BYTES_PER_LINE = 80;

function bytesOf(base64) {
  const text = atob(base64);
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
  return out;
}
const FONT_14 = bytesOf(FONT_8X14);
const FONT_8 = bytesOf(FONT_8X8);

// Where the blinking things stand at a time: of the adapters' 60 frames a second, the cursor is
// on for 8 and off for 8, the blinking characters on for 16 and off for 16.
export function blinkPhaseAt(milliseconds) {
  const frame = Math.floor((milliseconds * FRAMES_A_SECOND) / 1000);
  return {
    characters: Math.floor(frame / CHARACTER_BLINK_FRAMES) % 2 === 0,
    cursor: Math.floor(frame / CURSOR_BLINK_FRAMES) % 2 === 0,
  };
}

// How long from a time until the next change of phase.
export function untilNextBlink(milliseconds) {
  const frame = Math.floor((milliseconds * FRAMES_A_SECOND) / 1000);
  const nextFrame = (Math.floor(frame / CURSOR_BLINK_FRAMES) + 1) * CURSOR_BLINK_FRAMES;
  const at = Math.ceil((nextFrame * 1000) / FRAMES_A_SECOND);
  return at > milliseconds ? at - milliseconds : 1;
}

// A picture: RGBA dots row after row, as ImageData holds them.
export function newPicture(width, height) {
  return { width, height, data: new Uint8ClampedArray(width * height * 4) };
}

function put(picture, x, y, colour) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  const at = (y * picture.width + x) * 4;
  picture.data[at] = colour[0];
  picture.data[at + 1] = colour[1];
  picture.data[at + 2] = colour[2];
  picture.data[at + 3] = 255;
}

// The cell's scan lines that the cursor covers: from start to stop, or, with start below stop,
// from start to the last line and from the first line to stop, as the CRT controllers do.
function cursorCovers(line, start, stop) {
  if (start <= stop) return line >= start && line <= stop;
  return line >= start || line <= stop;
}

function cursorOn(screen, row, column, blink) {
  return blink.cursor && screen.cursorVisible && screen.cursorRow === row && screen.cursorColumn === column;
}

export function drawMonochrome(screen, phosphor, blink) {
  const out = newPicture(MONO_WIDTH, MONO_HEIGHT);
  const levels = PHOSPHORS[phosphor] || PHOSPHORS[0];
  for (let row = 1; row <= ROWS; ++row) {
    for (let column = 1; column <= MAX_COLUMNS; ++column) {
      const at = ((row - 1) * MAX_COLUMNS + (column - 1)) * 2;
      const ch = screen.cells[at], attr = screen.cells[at + 1];
      const look = MONO_LOOKS[attr];
      const ink = levels[look[0]], paper = levels[look[1]];
      const inkShown = !(attr & BLINK_BIT) || blink.characters;
      const cursor = cursorOn(screen, row, column, blink);
      const joins = ch >= JOINING_FIRST && ch <= JOINING_LAST;
      const x0 = (column - 1) * MONO_CELL_WIDTH, y0 = (row - 1) * MONO_CELL_HEIGHT;
      for (let line = 0; line < MONO_CELL_HEIGHT; ++line) {
        const bits = FONT_14[ch * MONO_CELL_HEIGHT + line];
        const lineLit = (look[2] && line === UNDERLINE_LINE) ||
                        (cursor && cursorCovers(line, screen.cursorStart, screen.cursorStop));
        for (let dot = 0; dot < MONO_CELL_WIDTH; ++dot) {
          const set = dot < 8 ? (bits & (0x80 >> dot)) !== 0 : joins && (bits & 1) !== 0;
          put(out, x0 + dot, y0 + line, lineLit || (set && inkShown) ? ink : paper);
        }
      }
    }
  }
  return out;
}

function lineOffset(line) {
  return (line & 1) * ODD_LINES_OFFSET + (line >> 1) * BYTES_PER_LINE;
}

// The adapter's memory as PC colour numbers, one a dot: 320 x 200 or 640 x 200.
export function graphicFrame(graphics) {
  const medium = graphics.mode === MEDIUM_RESOLUTION;
  const width = medium ? 320 : 640;
  const pixels = new Uint8Array(width * COLOUR_PICTURE_LINES);
  const palette = MEDIUM_COLOURS[graphics.palette & 1];
  const colours = [graphics.background & 15, palette[0], palette[1], palette[2]];
  let out = 0;
  for (let y = 0; y < COLOUR_PICTURE_LINES; ++y) {
    const start = lineOffset(y);
    for (let b = 0; b < BYTES_PER_LINE; ++b) {
      const byte = graphics.memory[start + b];
      if (medium) {
        for (let shift = 6; shift >= 0; shift -= 2) pixels[out++] = colours[(byte >> shift) & 3];
      } else {
        for (let bit = 7; bit >= 0; --bit) pixels[out++] = (byte >> bit) & 1 ? 15 : 0;
      }
    }
  }
  return { width, height: COLOUR_PICTURE_LINES, pixels };
}

export function drawColour(screen, graphics, crt, blink) {
  const out = newPicture(COLOUR_WIDTH, COLOUR_HEIGHT);
  const table = screen.colourBurst ? PC_COLOURS : GREYS;
  const graphic = graphics.mode !== TEXT_MODE;
  const columns = graphic ? (graphics.mode === MEDIUM_RESOLUTION ? 40 : 80) : screen.width;
  const cellWidth = COLOUR_PICTURE_WIDTH / columns;
  // In medium resolution the border takes the background colour; in high resolution it is black.
  const border = !graphic ? screen.border : graphics.mode === MEDIUM_RESOLUTION ? graphics.background : 0;
  const surround = table[border & 15];
  for (let y = 0; y < out.height; ++y) for (let x = 0; x < out.width; ++x) put(out, x, y, surround);

  const shiftColumns = crt[2] !== 0 ? CENTRE_HORIZONTAL_SYNC - crt[2] : 0;
  const shiftRows = crt[7] !== 0 ? CENTRE_VERTICAL_SYNC - crt[7] : 0;
  const left = COLOUR_BORDER_WIDTH + shiftColumns * cellWidth;
  const top = COLOUR_BORDER_LINES + shiftRows * COLOUR_CELL_HEIGHT;

  if (graphic) {
    const frame = graphicFrame(graphics);
    const widen = COLOUR_PICTURE_WIDTH / frame.width;
    for (let y = 0; y < frame.height; ++y)
      for (let x = 0; x < frame.width; ++x) {
        const colour = table[frame.pixels[y * frame.width + x] & 15];
        for (let i = 0; i < widen; ++i) put(out, left + x * widen + i, top + y, colour);
      }
    return out;
  }

  const widen = cellWidth / 8;
  for (let row = 1; row <= ROWS; ++row) {
    for (let column = 1; column <= screen.width; ++column) {
      const at = ((row - 1) * MAX_COLUMNS + (column - 1)) * 2;
      const ch = screen.cells[at], attr = screen.cells[at + 1];
      const ink = table[attr & 15], paper = table[(attr >> 4) & 7];
      const inkShown = !(attr & BLINK_BIT) || blink.characters;
      const cursor = cursorOn(screen, row, column, blink);
      const x0 = left + (column - 1) * cellWidth, y0 = top + (row - 1) * COLOUR_CELL_HEIGHT;
      for (let line = 0; line < COLOUR_CELL_HEIGHT; ++line) {
        const bits = FONT_8[ch * 8 + line];
        const lineLit = cursor && cursorCovers(line, screen.cursorStart, screen.cursorStop);
        for (let dot = 0; dot < cellWidth; ++dot) {
          const set = (bits & (0x80 >> Math.floor(dot / widen))) !== 0;
          put(out, x0 + dot, y0 + line, lineLit || (set && inkShown) ? ink : paper);
        }
      }
    }
  }
  return out;
}

// Whether the picture changes with the blink phase: a blinking character, or the cursor shown.
export function blinks(screen, graphicMode) {
  if (graphicMode) return false;
  if (screen.cursorVisible) return true;
  const columns = screen.adapter === 1 ? MAX_COLUMNS : screen.width;
  for (let row = 0; row < ROWS; ++row)
    for (let column = 0; column < columns; ++column)
      if (screen.cells[(row * MAX_COLUMNS + column) * 2 + 1] & BLINK_BIT) return true;
  return false;
}

// The picture as a monitor shows it at a whole scale: each dot `scale` wide, and each line shown
// repeating the scan line under its middle, as the desktop window shows it (on the colour
// monitor 2.4 lines shown to a scan line at a scale of 1).
export function shownPicture(picture, shownHeight, scale, into) {
  const width = picture.width * scale, height = shownHeight * scale;
  const out = into && into.width === width && into.height === height ? into : new ImageData(width, height);
  const rows = new Uint32Array(out.data.buffer);
  const from = new Uint32Array(picture.data.buffer);
  let lastSource = -1;
  for (let line = 0; line < height; ++line) {
    const source = Math.floor(((2 * line + 1) * picture.height) / (2 * height));
    const start = line * width;
    if (source === lastSource) {
      rows.copyWithin(start, start - width, start);
      continue;
    }
    lastSource = source;
    const sourceStart = source * picture.width;
    for (let x = 0; x < width; ++x) rows[start + x] = from[sourceStart + Math.floor(x / scale)];
  }
  return out;
}
