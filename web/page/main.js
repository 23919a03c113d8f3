// The classroom page: signs the student in, opens the WebSocket on which ks-web relays the
// student's programs, shows their displays, plays their tones and sends the keys typed. When the
// connection drops it comes back by itself, asking first whether the session still stands.
import { Close, MachineSession, muteButton } from './machine.js';

const $ = (id) => document.getElementById(id);

let student = '';

function setState(state, text) {
  window.kestrune.state = state;
  $('state').textContent = text;
  $('state').classList.toggle('ok', state === 'signed-in');
}

function showSignIn(message = '') {
  machine.close();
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
}

async function session() {
  const answer = await fetch('/session', { credentials: 'same-origin', cache: 'no-store' });
  if (answer.status !== 200) return null;
  const body = await answer.json();
  return typeof body.student === 'string' ? body.student : '';
}

// The closes that concern the student rather than the program.
function closed(code, reason) {
  switch (code) {
    case Close.TakenOver:
      setState('taken-over', 'Signed in elsewhere');
      machine.notice('You signed in on another page, which has the lesson now.', 'Sign in here again', () => showSignIn());
      return true;
    case Close.NotSignedIn:
      showSignIn('Please sign in again.');
      return true;
    case Close.EndedByInstructor:
      showSignIn('Your session was ended by the instructor. Sign in to start again.');
      return true;
    default:
      return false;
  }
}

const machine = new MachineSession({
  path: '/ws',
  elements: {
    screens: $('screens'), rows: $('rows'), announce: $('announce'), fkeys: $('fkeys'), notice: $('notice'),
    noticeText: $('notice-text'), noticeAction: $('notice-action'),
  },
  async askSession() {
    const who = await session();
    if (who === null) {
      showSignIn('Your session has ended. Please sign in again.');
      return false;
    }
    student = who;
    showLesson();
    return true;
  },
  onState(state, text) {
    if (state === 'signed-in') text = student ? `Signed in as ${student}` : 'Signed in';
    setState(state, text);
  },
  closed,
  shown: () => !$('lesson').hidden,
  keysFromPage: true,
});
const { monitors, speaker, screenText } = machine;

// For the page's tests, and for anyone curious in the browser's console.
window.kestrune = { monitors, speaker, screenText, state: 'starting' };

function connect() {
  showLesson();
  machine.connect();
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

function toggles() {
  muteButton($('mute'), speaker);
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
    machine.close();
    try {
      await fetch('/signout', {
        method: 'POST', body: '', credentials: 'same-origin',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      });
    } catch { /* gone anyway */ }
    monitors.clear();
    showSignIn();
  });
}

async function start() {
  toggles();
  $('signin-form').addEventListener('submit', signIn);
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
    machine.reconnectLater();
  }
}

start();
