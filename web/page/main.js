// The classroom page: signs the student in, opens the WebSocket on which ks-web relays the
// student's programs, shows their displays, plays their tones and sends the keys typed. When the
// connection drops it comes back by itself, asking first whether the session still stands.
import { decode, encodeKey, Kind } from './protocol.js';
import { Monitors } from './monitors.js';
import { functionKey, pcKeyOf } from './keys.js';
import { Speaker } from './audio.js';
import { ScreenText } from './screen_text.js';

const $ = (id) => document.getElementById(id);
const FIRST_RETRY_MS = 1000;
const LAST_RETRY_MS = 15000;
const CLOSE_TAKEN_OVER = 4001;
const CLOSE_ENDED = 4002;
const CLOSE_NOT_SIGNED_IN = 4003;
const CLOSE_POLICY = 1008;

const speaker = new Speaker();
const screenText = new ScreenText($('rows'), $('announce'));
const monitors = new Monitors($('screens'), {
  onScreen: (display) => {
    if (display === monitors.activeDisplay()) screenText.show(display.screen, display.graphicMode);
  },
});

let socket = null;
let retryMs = FIRST_RETRY_MS;
let retryTimer = null;
let student = '';

// For the page's tests, and for anyone curious in the browser's console.
window.kestrune = { monitors, speaker, screenText, state: 'starting' };

function setState(state, text) {
  window.kestrune.state = state;
  $('state').textContent = text;
  $('state').classList.toggle('ok', state === 'signed-in');
}

function showSignIn(message = '') {
  closeSocket();
  setState('signed-out', 'Not signed in');
  $('lesson').hidden = true;
  $('signout').hidden = true;
  $('signin').hidden = false;
  $('signin-message').textContent = message;
  $('student').focus();
}

function showLesson() {
  $('signin').hidden = true;
  $('lesson').hidden = false;
  $('signout').hidden = false;
  monitors.layout();
}

function notice(text, action, onAction) {
  $('notice').hidden = !text;
  $('notice-text').textContent = text || '';
  $('notice-action').textContent = action || '';
  $('notice-action').hidden = !action;
  $('notice-action').onclick = onAction || null;
  if (action) $('notice-action').focus();
}

function closeSocket() {
  clearTimeout(retryTimer);
  retryTimer = null;
  if (!socket) return;
  const old = socket;
  socket = null;
  old.onclose = old.onmessage = old.onopen = null;
  old.close();
}

async function session() {
  const answer = await fetch('/session', { credentials: 'same-origin', cache: 'no-store' });
  if (answer.status !== 200) return null;
  const body = await answer.json();
  return typeof body.student === 'string' ? body.student : '';
}

function connect() {
  closeSocket();
  notice('');
  showLesson();
  setState('connecting', 'Connecting…');
  const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
  const ws = new WebSocket(`${scheme}//${location.host}/ws`);
  ws.binaryType = 'arraybuffer';
  socket = ws;
  ws.onopen = () => {
    retryMs = FIRST_RETRY_MS;
    setState('signed-in', student ? `Signed in as ${student}` : 'Signed in');
    $('screens').focus();
  };
  ws.onmessage = (event) => {
    if (!(event.data instanceof ArrayBuffer)) return;
    const message = decode(event.data);
    if (!message) return;
    if (message.kind === Kind.Tones) speaker.play(message.tones);
    else monitors.apply(message);
  };
  ws.onclose = (event) => {
    if (socket !== ws) return;
    socket = null;
    closed(event.code, event.reason);
  };
}

function closed(code, reason) {
  switch (code) {
    case CLOSE_TAKEN_OVER:
      setState('taken-over', 'Signed in elsewhere');
      notice('You signed in on another page, which has the lesson now.', 'Sign in here again', () => showSignIn());
      return;
    case CLOSE_ENDED:
      setState('ended', 'The lesson has ended');
      notice('The lesson has ended.', 'Start again', () => connect());
      return;
    case CLOSE_NOT_SIGNED_IN:
      showSignIn('Please sign in again.');
      return;
    case CLOSE_POLICY:
      notice(`The server closed the connection${reason ? `: ${reason}` : ''}. Connecting again…`);
      break;
    default: break;
  }
  reconnectLater();
}

// Back-off of 1, 2, 4 ... at most 15 seconds; before each try the session is asked for, so that a
// session that has ended brings the sign-in form instead of a WebSocket refused for ever.
function reconnectLater() {
  const wait = retryMs;
  retryMs = Math.min(retryMs * 2, LAST_RETRY_MS);
  setState('reconnecting', `Reconnecting in ${Math.round(wait / 1000)} s…`);
  retryTimer = setTimeout(async () => {
    try {
      const who = await session();
      if (who === null) {
        showSignIn('Your session has ended. Please sign in again.');
        return;
      }
      student = who;
      connect();
    } catch {
      reconnectLater();
    }
  }, wait);
}

async function signIn(event) {
  event.preventDefault();
  const form = new URLSearchParams();
  form.set('student', $('student').value.trim());
  form.set('passphrase', $('passphrase').value);
  $('signin-message').textContent = 'Signing in…';
  let answer;
  try {
    answer = await fetch('/signin', {
      method: 'POST', body: form, credentials: 'same-origin', cache: 'no-store',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    });
  } catch {
    $('signin-message').textContent = 'The classroom server does not answer. Try again in a moment.';
    return;
  }
  if (answer.status === 204) {
    student = form.get('student');
    $('passphrase').value = '';
    $('signin-message').textContent = '';
    connect();
    return;
  }
  const text = (await answer.text()).trim();
  $('signin-message').textContent = text || `The server refused the sign-in (${answer.status}).`;
}

function sendKey(codes) {
  speaker.start();
  if (!codes || !socket || socket.readyState !== WebSocket.OPEN) return;
  socket.send(encodeKey(codes));
}

// Keys typed while the screen (or nothing in particular) has the focus go to the PC.
function onKey(event) {
  const target = event.target;
  const onScreen = target === $('screens') || target === document.body;
  if (!onScreen || $('lesson').hidden) return;
  const codes = pcKeyOf(event);
  if (!codes) return;
  event.preventDefault();
  sendKey(codes);
}

function functionKeyRow() {
  for (let number = 1; number <= 10; ++number) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = `F${number}`;
    button.setAttribute('aria-label', `Function key ${number}`);
    button.addEventListener('click', () => {
      sendKey(functionKey(number));
      $('screens').focus({ preventScroll: true });
    });
    $('fkeys').appendChild(button);
  }
}

function toggles() {
  $('mute').addEventListener('click', () => {
    const muted = !speaker.muted;
    speaker.setMuted(muted);
    $('mute').setAttribute('aria-pressed', String(muted));
  });
  $('larger').addEventListener('click', () => {
    const larger = !document.documentElement.classList.contains('larger');
    document.documentElement.classList.toggle('larger', larger);
    $('larger').setAttribute('aria-pressed', String(larger));
    try { localStorage.setItem('kestrune.larger', larger ? '1' : ''); } catch { /* private mode */ }
    monitors.layout();
  });
  try {
    if (localStorage.getItem('kestrune.larger')) $('larger').click();
  } catch { /* private mode */ }
  $('signout').addEventListener('click', async () => {
    closeSocket();
    try { await fetch('/signout', { method: 'POST', credentials: 'same-origin' }); } catch { /* gone anyway */ }
    monitors.clear();
    showSignIn();
  });
}

async function start() {
  functionKeyRow();
  toggles();
  $('signin-form').addEventListener('submit', signIn);
  document.addEventListener('keydown', onKey);
  $('screens').addEventListener('pointerdown', () => {
    speaker.start();
    $('screens').focus();
  });
  window.addEventListener('resize', () => monitors.layout());
  try {
    const who = await session();
    if (who === null) {
      showSignIn();
      return;
    }
    student = who;
    connect();
  } catch {
    setState('reconnecting', 'The classroom server does not answer');
    reconnectLater();
  }
}

start();
