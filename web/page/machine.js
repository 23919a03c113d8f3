// A machine on the page: the WebSocket on which ks-web relays a machine's programs, their
// displays drawn, their tones played and the keys typed on the screen sent. When the connection
// drops it comes back by itself, asking first whether the session still stands. The student's
// page holds one; the instructor's page one for the instructor's own machine.
import { decode, encodeKey, Kind } from './protocol.js';
import { Monitors } from './monitors.js';
import { functionKey, pcKeyOf } from './keys.js';
import { Speaker } from './audio.js';
import { ScreenText } from './screen_text.js';

const FIRST_RETRY_MS = 1000;
const LAST_RETRY_MS = 15000;
export const Close = {
  TakenOver: 4001, Ended: 4002, NotSignedIn: 4003, ProgramStopped: 4004, PastLimits: 4005, EndedByInstructor: 4006,
  Policy: 1008,
};
const OURS_FIRST = 4000, OURS_LAST = 4099;

// A reason the server gave ("the program stopped unexpectedly") as a sentence to show.
export function sentence(reason) {
  const text = (reason || '').trim();
  if (!text) return '';
  return `${text[0].toUpperCase()}${text.slice(1)}${/[.!?]$/.test(text) ? '' : '.'}`;
}

export function webSocketUrl(path) {
  const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
  return `${scheme}//${location.host}${path}`;
}

// A program's messages, one WebSocket message each, given to the monitors (and the speaker).
export function relayTo(monitors, speaker) {
  return (event) => {
    if (!(event.data instanceof ArrayBuffer)) return;
    const message = decode(event.data);
    if (!message) return;
    if (message.kind === Kind.Tones) {
      if (speaker) speaker.play(message.tones);
    } else {
      monitors.apply(message);
    }
  };
}

// Monitors in `screens` whose display in use is read out as text in `rows`, its changes said in
// the live region `announce`.
export function monitorsWithText(screens, rows, announce) {
  const screenText = new ScreenText(rows, announce);
  const monitors = new Monitors(screens, {
    onScreen: (display) => {
      if (display === monitors.activeDisplay()) screenText.show(display.screen, display.graphicMode);
    },
  });
  return { monitors, screenText };
}

// A button that silences the speaker and sounds it again, its state told by aria-pressed.
export function muteButton(button, speaker) {
  button.addEventListener('click', () => {
    const muted = !speaker.muted;
    speaker.setMuted(muted);
    button.setAttribute('aria-pressed', String(muted));
  });
}

export class MachineSession {
  // `path`: the WebSocket's path. `elements`: screens, rows, announce, fkeys, notice, noticeText,
  // noticeAction. `askSession()`: true while the session stands, false when it has ended (it
  // throws when the server does not answer). `onState(state, text)` hears every change of
  // state; `closed(code, reason)` may take a close first and returns true when it did.
  // `keysFromPage`: keys typed with nothing in particular focused go to the PC too.
  constructor({ path, elements, askSession, onState, closed = () => false, shown = () => true, keysFromPage = false }) {
    this.path = path;
    this.elements = elements;
    this.askSession = askSession;
    this.onState = onState;
    this.takeClose = closed;
    this.shown = shown;
    this.keysFromPage = keysFromPage;
    this.speaker = new Speaker();
    Object.assign(this, monitorsWithText(elements.screens, elements.rows, elements.announce));
    this.socket = null;
    this.retryMs = FIRST_RETRY_MS;
    this.retryTimer = null;
    this.functionKeyRow();
    document.addEventListener('keydown', (event) => this.onKey(event));
    elements.screens.addEventListener('pointerdown', () => {
      this.speaker.start();
      elements.screens.focus();
    });
    window.addEventListener('resize', () => this.monitors.layout());
  }

  notice(text, action, onAction) {
    const { notice, noticeText, noticeAction } = this.elements;
    notice.hidden = !text;
    noticeText.textContent = text || '';
    noticeAction.textContent = action || '';
    noticeAction.hidden = !action;
    noticeAction.onclick = onAction || null;
    if (action) noticeAction.focus();
  }

  connect() {
    this.close();
    this.notice('');
    this.monitors.layout();
    this.onState('connecting', 'Connecting…');
    const ws = new WebSocket(webSocketUrl(this.path));
    ws.binaryType = 'arraybuffer';
    this.socket = ws;
    ws.onopen = () => {
      this.retryMs = FIRST_RETRY_MS;
      this.onState('signed-in');
      this.elements.screens.focus();
    };
    ws.onmessage = relayTo(this.monitors, this.speaker);
    ws.onclose = (event) => {
      if (this.socket !== ws) return;
      this.socket = null;
      this.closed(event.code, event.reason);
    };
  }

  close() {
    clearTimeout(this.retryTimer);
    this.retryTimer = null;
    if (!this.socket) return;
    const old = this.socket;
    this.socket = null;
    old.onclose = old.onmessage = old.onopen = null;
    old.close();
  }

  // The program ended, one way or another: the reason, and a new start offered.
  ended(text) {
    this.onState('ended', text);
    this.notice(text, 'Start again', () => this.connect());
  }

  closed(code, reason) {
    if (this.takeClose(code, reason)) return;
    switch (code) {
      case Close.Ended: this.ended('The lesson has ended.'); return;
      case Close.ProgramStopped: this.ended(sentence(reason) || 'The program stopped unexpectedly.'); return;
      case Close.PastLimits: this.ended(sentence(reason) || 'The program went past its limits.'); return;
      case Close.Policy:
        this.notice(`The server closed the connection${reason ? `: ${reason}` : ''}. Connecting again…`);
        break;
      default:
        if (code >= OURS_FIRST && code <= OURS_LAST) {
          this.ended(sentence(reason) || `The server closed the session (${code}).`);
          return;
        }
        break;
    }
    this.reconnectLater();
  }

  // Back-off of 1, 2, 4 ... at most 15 seconds; before each try the session is asked for, so that
  // a session that has ended brings the sign-in form instead of a WebSocket refused for ever.
  reconnectLater() {
    const wait = this.retryMs;
    this.retryMs = Math.min(this.retryMs * 2, LAST_RETRY_MS);
    this.onState('reconnecting', `Reconnecting in ${Math.round(wait / 1000)} s…`);
    this.retryTimer = setTimeout(async () => {
      try {
        if (await this.askSession()) this.connect();
      } catch {
        this.reconnectLater();
      }
    }, wait);
  }

  sendKey(codes) {
    this.speaker.start();
    if (!codes || !this.socket || this.socket.readyState !== WebSocket.OPEN) return;
    this.socket.send(encodeKey(codes));
  }

  // Keys typed while the screen has the focus go to the PC.
  onKey(event) {
    const target = event.target;
    const onScreen = target === this.elements.screens || (this.keysFromPage && target === document.body);
    if (!onScreen || !this.shown()) return;
    const codes = pcKeyOf(event);
    if (!codes) return;
    event.preventDefault();
    this.sendKey(codes);
  }

  functionKeyRow() {
    for (let number = 1; number <= 10; ++number) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `F${number}`;
      button.setAttribute('aria-label', `Function key ${number}`);
      button.addEventListener('click', () => {
        this.sendKey(functionKey(number));
        this.elements.screens.focus({ preventScroll: true });
      });
      this.elements.fkeys.appendChild(button);
    }
  }
}
