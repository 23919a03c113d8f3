// The page's monitors: one canvas for each display the machine has, holding the last state the
// program sent for it, drawn as the desktop monitor's window draws it at the largest whole scale
// the page has room for (side by side as the pair stands on a desk, one above the other when the
// page is narrow). A canvas shows dots 1:1 with the screen's own pixels, so nothing is smoothed.
import { Kind } from './protocol.js';
import {
  blinkPhaseAt, blinks, COLOUR_SHOWN_HEIGHT, COLOUR_WIDTH, drawColour, drawMonochrome, MONO_HEIGHT, MONO_WIDTH,
  shownPicture, TEXT_MODE, untilNextBlink,
} from './display.js';

export const MONO = 1;
export const COLOUR = 2;
const GAP = 16;  // between the two monitors, in CSS pixels

function blankScreen(adapter) {
  const cells = new Uint8Array(25 * 80 * 2);
  for (let i = 0; i < cells.length; i += 2) {
    cells[i] = 0x20;
    cells[i + 1] = 0x07;
  }
  return {
    adapter, width: 80, colourBurst: false, cursorRow: 1, cursorColumn: 1, cursorVisible: false, cursorStart: 11,
    cursorStop: 12, border: 0, cells,
  };
}

class Display {
  constructor(adapter, canvas) {
    this.adapter = adapter;
    this.canvas = canvas;
    this.screen = blankScreen(adapter);
    this.graphics = { mode: TEXT_MODE, palette: 0, background: 0, memory: new Uint8Array(16384) };
    this.crt = new Uint8Array(18);
    this.changed = true;
    this.drawnPhase = null;
    this.scale = 0;
    this.image = null;
  }
  get shownWidth() { return this.adapter === MONO ? MONO_WIDTH : COLOUR_WIDTH; }
  get shownHeight() { return this.adapter === MONO ? MONO_HEIGHT : COLOUR_SHOWN_HEIGHT; }
  get graphicMode() { return this.adapter === COLOUR && this.graphics.mode !== TEXT_MODE; }
  blinking() { return blinks(this.screen, this.graphicMode); }
}

export class Monitors {
  // `area` is the element the canvases go in; `onScreen` hears of every new screen state.
  constructor(area, { onScreen = () => {} } = {}) {
    this.area = area;
    this.onScreen = onScreen;
    this.displays = new Map();
    this.phosphor = 0;
    this.active = MONO;
    this.fixedScale = 0;      // a test may hold the scale
    this.fixedTime = null;    // and the time the blink is drawn at
    this.timer = null;
    this.frame = 0;
  }

  // The adapter in use, whose text the page reads out.
  activeDisplay() { return this.displays.get(this.active) || this.displays.values().next().value || null; }

  apply(message) {
    switch (message.kind) {
      case Kind.Hello: this.fit(message.displays, message.phosphor); break;
      case Kind.Screen: {
        const display = this.displays.get(message.adapter);
        if (!display) break;
        display.screen = message;
        display.changed = true;
        this.onScreen(display);
        break;
      }
      case Kind.Graphics: {
        const display = this.displays.get(COLOUR);
        if (!display) break;
        display.graphics = message;
        display.changed = true;
        this.onScreen(display);
        break;
      }
      case Kind.Active: {
        this.active = message.adapter;
        const display = this.displays.get(COLOUR);
        if (display && display.crt.some((value, i) => value !== message.crt[i])) {
          display.crt = message.crt;
          display.changed = true;
        }
        this.markInUse();
        const inUse = this.displays.get(this.active);
        if (inUse) this.onScreen(inUse);
        break;
      }
      default: break;
    }
    this.soon();
  }

  // The displays fitted (bit 0 monochrome, bit 1 colour), the monochrome one on the left.
  fit(displays, phosphor) {
    if (phosphor !== this.phosphor) {
      this.phosphor = phosphor;
      const mono = this.displays.get(MONO);
      if (mono) mono.changed = true;
    }
    for (const adapter of [MONO, COLOUR]) {
      if (!(displays & adapter) || this.displays.has(adapter)) continue;
      const canvas = document.createElement('canvas');
      canvas.className = 'monitor';
      canvas.dataset.adapter = adapter === MONO ? 'mono' : 'colour';
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', adapter === MONO ? 'Monochrome display' : 'Colour display');
      const display = new Display(adapter, canvas);
      this.displays.set(adapter, display);
      const after = adapter === MONO ? this.area.firstChild : null;
      this.area.insertBefore(canvas, after);
    }
    this.markInUse();
    this.layout();
  }

  // The canvas of the adapter in use is marked (the only one, before the program says which).
  markInUse() {
    const inUse = this.displays.has(this.active) ? this.active : this.displays.keys().next().value;
    for (const d of this.displays.values()) d.canvas.classList.toggle('in-use', d.adapter === inUse);
  }

  clear() {
    for (const display of this.displays.values()) display.canvas.remove();
    this.displays.clear();
  }

  // The largest whole scale, in device pixels, at which the displays stand side by side or one
  // above the other in the room the page has; below a scale of 1 the browser shrinks the canvas.
  layout() {
    const list = [...this.displays.values()];
    if (list.length === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, this.area.clientWidth) * ratio;
    const top = this.area.getBoundingClientRect().top;
    const height = Math.max(200, window.innerHeight - top - 72) * ratio;
    const sumWidth = list.reduce((sum, d) => sum + d.shownWidth, 0) + GAP * ratio * (list.length - 1);
    const maxWidth = Math.max(...list.map((d) => d.shownWidth));
    const maxHeight = Math.max(...list.map((d) => d.shownHeight));
    const sumHeight = list.reduce((sum, d) => sum + d.shownHeight, 0) + GAP * ratio * (list.length - 1);
    const beside = Math.min(width / sumWidth, height / maxHeight);
    const above = Math.min(width / maxWidth, height / sumHeight);
    // Side by side, as the pair stands on a desk, unless one above the other shows them larger.
    const sideBySide = list.length === 1 || beside >= above || (beside >= 1 && Math.floor(beside) >= Math.floor(above));
    const fits = sideBySide ? beside : above;
    const scale = this.fixedScale || Math.max(1, Math.floor(fits));
    // Where even a scale of 1 does not fit, the browser shows the canvas smaller, both displays
    // still in view.
    const shrink = this.fixedScale || fits >= 1 ? 1 : fits;
    this.area.classList.toggle('stacked', !sideBySide);
    for (const display of list) {
      if (display.scale !== scale) {
        display.scale = scale;
        display.canvas.width = display.shownWidth * scale;
        display.canvas.height = display.shownHeight * scale;
        display.changed = true;
      }
      display.canvas.style.width = `${(display.canvas.width * shrink) / ratio}px`;
    }
    this.soon();
  }

  soon() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.draw(this.fixedTime ?? performance.now());
    });
  }

  // Draws what changed, or blinked, by the time given, and waits for the next turn of the blink.
  draw(milliseconds) {
    const phase = blinkPhaseAt(milliseconds);
    let blinking = false;
    for (const display of this.displays.values()) {
      const turned = !display.drawnPhase || phase.characters !== display.drawnPhase.characters ||
                     phase.cursor !== display.drawnPhase.cursor;
      if (display.changed || (display.blinking() && turned)) this.render(display, phase);
      blinking = blinking || display.blinking();
    }
    clearTimeout(this.timer);
    this.timer = null;
    if (blinking && this.fixedTime === null) {
      this.timer = setTimeout(() => this.draw(performance.now()), untilNextBlink(milliseconds));
    }
  }

  render(display, phase) {
    const picture = display.adapter === MONO
      ? drawMonochrome(display.screen, this.phosphor, phase)
      : drawColour(display.screen, display.graphics, display.crt, phase);
    display.image = shownPicture(picture, display.shownHeight, display.scale, display.image);
    display.canvas.getContext('2d').putImageData(display.image, 0, 0);
    display.drawnPhase = phase;
    display.changed = false;
  }
}
