// The screen as text, for those who read it with a screen reader or in larger letters: the rows
// of the display in use decoded from code page 437, kept in a list of rows, and the rows that
// changed announced through a live region, with the row the cursor stands on (the prompt being
// answered) said last.
import { CP437 } from './pc_data.js';

const ROWS = 25;
const SETTLE_MS = 250;  // a frame is written row by row: it is read out once it stands

export function rowsOf(screen) {
  const columns = screen.width;
  const rows = [];
  for (let row = 0; row < ROWS; ++row) {
    let text = '';
    for (let column = 0; column < columns; ++column) text += CP437[screen.cells[(row * 80 + column) * 2]];
    rows.push(text.replace(/[\s\u00a0]+$/u, ''));
  }
  return rows;
}

export class ScreenText {
  // `list` shows the rows; `live` is the polite live region the changes are read from.
  constructor(list, live) {
    this.list = list;
    this.live = live;
    this.rows = [];
    this.heard = [];
    this.timer = null;
    this.cursor = null;
    this.heardCursor = null;
  }

  // `picture`: the colour display shows a graphic mode, whose picture has no text to read.
  show(screen, picture = false) {
    this.rows = rowsOf(screen);
    this.picture = picture;
    this.cursor = screen.cursorVisible ? screen.cursorRow : null;
    const items = this.list.children;
    while (items.length < ROWS) this.list.appendChild(document.createElement('li'));
    this.rows.forEach((text, i) => {
      if (items[i].textContent !== text) items[i].textContent = text;
      items[i].classList.toggle('cursor-row', this.cursor === i + 1);
    });
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.announce(), SETTLE_MS);
  }

  // What changed since the last announcement: the rows that differ (all of a new frame), then
  // the cursor's row when the program waits for typing there.
  announce() {
    const changed = [];
    this.rows.forEach((text, i) => {
      if (text !== (this.heard[i] ?? '') && text.trim() !== '' && this.cursor !== i + 1) changed.push(text.trim());
    });
    const lines = [...changed];
    if (this.picture && !this.heardPicture) lines.unshift('A picture is on the colour display.');
    this.heardPicture = this.picture;
    if (this.cursor !== null) {
      // Not on every letter typed: when the screen around it changed or the cursor moved on.
      const text = this.rows[this.cursor - 1].trim();
      if (changed.length > 0 || this.cursor !== this.heardCursor) lines.push(`Row ${this.cursor}, typing here: ${text}`);
    }
    this.heard = [...this.rows];
    this.heardCursor = this.cursor;
    if (lines.length === 0) return;
    this.live.textContent = lines.join('\n');
  }

  text() {
    return this.rows.join('\n');
  }
}
