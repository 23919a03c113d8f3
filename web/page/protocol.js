// The monitor protocol as the page hears and speaks it: each WebSocket message is one message
// the program sent (a four-byte header: kind, a zero byte, the body's length as 16 bits little-
// endian; then the body). The page reads Hello, Screen, Graphics, Active and Tones, and sends
// only Key. A message that is not one of these, or whose length or values are wrong, is dropped.
export const Kind = { Hello: 1, Screen: 4, Graphics: 5, Active: 6, Tones: 7, Key: 8 };

const HEADER_BYTES = 4;
const SCREEN_FIELDS = 9;
const CELL_BYTES = 25 * 80 * 2;
const COLOUR_MEMORY_BYTES = 16384;
const CRT_REGISTERS = 18;
const TONE_BYTES = 8;
const MAX_TONES = 4096;

function inRange(value, low, high) {
  return value >= low && value <= high;
}

function screenOf(body) {
  const [adapter, width, burst, row, column, visible, start, stop, border] = body.subarray(0, SCREEN_FIELDS);
  if (!inRange(adapter, 1, 2) || (width !== 40 && width !== 80) || !inRange(burst, 0, 1) || !inRange(row, 1, 25) ||
      !inRange(column, 1, width) || !inRange(visible, 0, 1) || !inRange(start, 0, 31) || !inRange(stop, 0, 31) ||
      !inRange(border, 0, 15))
    return null;
  return {
    kind: Kind.Screen, adapter, width, colourBurst: burst === 1, cursorRow: row, cursorColumn: column,
    cursorVisible: visible === 1, cursorStart: start, cursorStop: stop, border,
    cells: body.slice(SCREEN_FIELDS),
  };
}

function graphicsOf(body) {
  const [mode, palette, background] = body;
  if (!inRange(mode, 0, 2) || !inRange(palette, 0, 1) || !inRange(background, 0, 15)) return null;
  return { kind: Kind.Graphics, mode, palette, background, memory: body.slice(3) };
}

function tonesOf(body) {
  const view = new DataView(body.buffer, body.byteOffset, body.byteLength);
  const tones = [];
  for (let at = 0; at < body.length; at += TONE_BYTES)
    tones.push({ frequency: view.getUint32(at, true) / 100, seconds: view.getUint32(at + 4, true) / 1e6 });
  return { kind: Kind.Tones, tones };
}

// One message from its bytes (an ArrayBuffer or a Uint8Array); null when it is not one.
export function decode(data) {
  const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
  if (bytes.length < HEADER_BYTES || bytes[1] !== 0) return null;
  const kind = bytes[0], length = bytes[2] | (bytes[3] << 8);
  if (bytes.length !== HEADER_BYTES + length) return null;
  const body = bytes.subarray(HEADER_BYTES);
  switch (kind) {
    case Kind.Hello:
      if (length !== 4 || !inRange(body[2], 1, 3) || !inRange(body[3], 0, 2)) return null;
      return { kind, version: body[0] | (body[1] << 8), displays: body[2], phosphor: body[3] };
    case Kind.Screen:
      return length === SCREEN_FIELDS + CELL_BYTES ? screenOf(body) : null;
    case Kind.Graphics:
      return length === 3 + COLOUR_MEMORY_BYTES ? graphicsOf(body) : null;
    case Kind.Active:
      if (length !== 1 + CRT_REGISTERS || !inRange(body[0], 1, 2)) return null;
      return { kind, adapter: body[0], crt: body.slice(1) };
    case Kind.Tones:
      return length % TONE_BYTES === 0 && length / TONE_BYTES <= MAX_TONES ? tonesOf(body) : null;
    default:
      return null;
  }
}

// A Key message of a key as the PC gives it: one character code, or 0 and a scan code.
export function encodeKey(codes) {
  const out = new Uint8Array(HEADER_BYTES + codes.length);
  out[0] = Kind.Key;
  out[2] = codes.length;
  out.set(codes, HEADER_BYTES);
  return out;
}
