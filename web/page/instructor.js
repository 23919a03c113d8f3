// The instructor's page: its own sign-in; the class at a glance, live from ks-web's event stream;
// a student's screen watched (read-only: nothing is ever sent on that WebSocket); a student's
// session ended; the instructor's own machine with the Reporter, the Author and the Preparer;
// the records as CSV, the roster and the class passphrase.
import { Close, MachineSession, monitorsWithText, muteButton, relayTo, sentence, webSocketUrl } from './machine.js';

const $ = (id) => document.getElementById(id);
const TICK_MS = 1000;
const ANNOUNCE_MS = 1500;    // changes close together are said together
const ANNOUNCED_ONE_BY_ONE = 3;
const FIRST_RETRY_MS = 1000;
const LAST_RETRY_MS = 15000;

const page = { state: 'starting', signedIn: false };
// For the page's tests, and for anyone curious in the browser's console.
window.kestrune = page;

function setState(state, text) {
  page.state = state;
  $('state').textContent = text;
  $('state').classList.toggle('ok', state === 'signed-in');
}

// ---- Talking to ks-web ----

async function get(path) {
  return fetch(path, { credentials: 'same-origin', cache: 'no-store' });
}

// A form posted; the answer's status and its text (the message ks-web gives to show).
async function post(path, fields = {}, { signingIn = false } = {}) {
  const body = new URLSearchParams(fields);
  let answer;
  try {
    answer = await fetch(path, {
      method: 'POST', body, credentials: 'same-origin', cache: 'no-store',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    });
  } catch {
    return { status: 0, text: 'The classroom server does not answer. Try again in a moment.' };
  }
  const text = (await answer.text()).trim();
  if (answer.status === 401 && !signingIn) showSignIn('Please sign in again.');
  return { status: answer.status, text: text || `The server refused it (${answer.status}).` };
}

// true while the instructor's session stands, false when it has ended; throws with no answer.
async function signedIn() {
  const answer = await get('/instructor/session');
  return answer.status === 200;
}

// ---- Confirming ----

function confirmed(question, yes) {
  const dialog = $('confirm');
  $('confirm-text').textContent = question;
  $('confirm-ok').textContent = yes;
  dialog.returnValue = '';
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'ok'), { once: true });
    dialog.showModal();
  });
}

// ---- The class at a glance ----

function idleText(seconds) {
  if (seconds === null || seconds === undefined) return '—';
  const whole = Math.max(0, Math.floor(seconds));
  const h = Math.floor(whole / 3600), m = Math.floor((whole % 3600) / 60), s = whole % 60;
  const two = (n) => String(n).padStart(2, '0');
  return h > 0 ? `${h}:${two(m)}:${two(s)}` : `${m}:${two(s)}`;
}

function signedInText(student) {
  if (!student.signedIn) return 'No';
  return student.connected === false ? 'Yes (page closed)' : 'Yes';
}

function number(value) {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

function recordsText(student) {
  const records = Array.isArray(student.records) ? student.records : [];
  return records.map((r) => `${r.file}: ${number(r.lessonsFinished) ?? 0} finished, ${number(r.right) ?? 0} right, ` +
    `${number(r.wrong) ?? 0} wrong, score ${number(r.score) ?? 0} %${r.date ? `, last ${r.date}` : ''}`).join('; ');
}

const COLUMNS = ['student', 'name', 'signedIn', 'program', 'lesson', 'idle', 'lessonsFinished', 'score'];

class ClassTable {
  constructor() {
    this.rows = new Map();      // student number -> { tr, cells, student, idleAt }
    this.order = [];
    this.sortKey = 'student';
    this.ascending = true;
    this.filter = '';
    this.onlySignedIn = false;
    this.pending = [];
    this.announceTimer = null;
    this.first = true;
    this.watched = null;
    this.tick = setInterval(() => this.countIdle(), TICK_MS);
  }

  idleOf(row) {
    const base = number(row.student.idleSeconds);
    if (base === null || !row.student.signedIn) return null;
    return base + (performance.now() - row.idleAt) / 1000;
  }

  valueOf(row, key) {
    const s = row.student;
    switch (key) {
      case 'student': return Number(s.student);
      case 'signedIn': return s.signedIn ? 1 : 0;
      case 'idle': {
        const idle = this.idleOf(row);
        return idle === null ? null : Math.floor(idle);
      }
      case 'lessonsFinished': return number(s.lessonsFinished);
      // No lesson finished, no score yet.
      case 'score': return number(s.lessonsFinished) ? number(s.score) : null;
      default: return s[key] ?? null;
    }
  }

  makeRow(student) {
    const tr = document.createElement('tr');
    const cells = {};
    for (const key of COLUMNS) {
      const cell = document.createElement(key === 'student' ? 'th' : 'td');
      if (key === 'student') cell.scope = 'row';
      cell.dataset.column = key;
      if (['idle', 'lessonsFinished', 'score'].includes(key)) cell.className = 'number';
      tr.appendChild(cell);
      cells[key] = cell;
    }
    const actions = document.createElement('td');
    actions.className = 'actions';
    const watch = document.createElement('button');
    watch.type = 'button';
    watch.className = 'watch';
    watch.textContent = 'Watch';
    watch.addEventListener('click', () => watcher.watch(this.rows.get(student.student).student));
    const end = document.createElement('button');
    end.type = 'button';
    end.className = 'end';
    end.textContent = 'End session';
    end.addEventListener('click', () => endSession(this.rows.get(student.student).student));
    const buttons = document.createElement('div');
    buttons.append(watch, end);
    actions.appendChild(buttons);
    tr.appendChild(actions);
    tr.dataset.student = student.student;
    watch.setAttribute('aria-pressed', String(this.watched === student.student));
    tr.classList.toggle('watched', this.watched === student.student);
    return { tr, cells, watch, end, student, idleAt: performance.now() };
  }

  // A new state of the class from the server: every row brought up to it, the changes that
  // matter said, the order kept.
  update(students) {
    const seen = new Set();
    // The idle times are the server's at one moment, counted up from it together.
    const now = performance.now();
    for (const student of students) {
      if (typeof student.student !== 'string') continue;
      seen.add(student.student);
      let row = this.rows.get(student.student);
      if (!row) {
        row = this.makeRow(student);
        this.rows.set(student.student, row);
      } else if (!this.first) {
        this.noteChanges(row.student, student);
      }
      row.student = student;
      row.idleAt = now;
      this.fill(row);
      watcher.programChanged(student);
    }
    for (const [id, row] of this.rows) {
      if (seen.has(id)) continue;
      row.tr.remove();
      this.rows.delete(id);
    }
    this.first = false;
    this.arrange();
    showRecords();
  }

  fill(row) {
    const s = row.student;
    const texts = {
      student: s.student, name: s.name ?? '', signedIn: signedInText(s), program: s.program ?? '—',
      lesson: s.lesson ?? '—', idle: idleText(this.idleOf(row)),
      lessonsFinished: String(number(s.lessonsFinished) ?? 0),
      score: number(s.score) === null || !number(s.lessonsFinished) ? '—' : `${s.score} %`,
    };
    for (const key of COLUMNS) if (row.cells[key].textContent !== texts[key]) row.cells[key].textContent = texts[key];
    const records = recordsText(s);
    if (row.cells.lessonsFinished.title !== records) row.cells.lessonsFinished.title = records;
    row.tr.classList.toggle('signed-in', !!s.signedIn);
    row.watch.disabled = !s.signedIn;
    row.end.disabled = !s.signedIn;
    row.watch.setAttribute('aria-label', `Watch ${s.student} ${s.name ?? ''}`.trim());
    row.end.setAttribute('aria-label', `End the session of ${s.student} ${s.name ?? ''}`.trim());
  }

  countIdle() {
    for (const row of this.rows.values()) {
      if (!row.student.signedIn) continue;
      const text = idleText(this.idleOf(row));
      if (row.cells.idle.textContent !== text) row.cells.idle.textContent = text;
    }
  }

  matches(row) {
    const s = row.student;
    if (this.onlySignedIn && !s.signedIn) return false;
    if (!this.filter) return true;
    return [s.student, s.name, s.program, s.lesson].some((text) => (text || '').toLowerCase().includes(this.filter));
  }

  compare(a, b) {
    const x = this.valueOf(a, this.sortKey), y = this.valueOf(b, this.sortKey);
    // Blanks last whichever way the column is sorted; the student number settles the rest.
    if (x === null && y !== null) return 1;
    if (y === null && x !== null) return -1;
    let order = 0;
    if (x !== null && y !== null) order = typeof x === 'string' ? x.localeCompare(y) : x - y;
    if (!this.ascending) order = -order;
    return order || Number(a.student.student) - Number(b.student.student) || a.student.student.localeCompare(b.student.student);
  }

  // The rows in the order asked for, the ones the filter leaves out hidden; rows are only moved
  // when the order changed, and the focus stays where it was.
  arrange() {
    const sorted = [...this.rows.values()].sort((a, b) => this.compare(a, b));
    let shown = 0, signedIn = 0;
    for (const row of sorted) {
      const visible = this.matches(row);
      row.tr.hidden = !visible;
      if (visible) ++shown;
      if (row.student.signedIn) ++signedIn;
    }
    const order = sorted.map((row) => row.student.student);
    if (order.join() !== this.order.join()) {
      const focused = document.activeElement;
      const body = $('class-rows');
      for (const row of sorted) body.appendChild(row.tr);
      if (focused && focused !== document.activeElement && document.contains(focused)) focused.focus({ preventScroll: true });
      this.order = order;
    }
    const total = this.rows.size;
    $('class-count').textContent = `${total} student${total === 1 ? '' : 's'}, ${signedIn} signed in` +
      (shown === total ? '' : `; ${shown} shown`);
    $('class-empty').hidden = shown > 0 || total === 0;
    for (const th of document.querySelectorAll('#class-table th[data-sort]')) {
      const sorted = th.dataset.sort === this.sortKey;
      if (sorted) th.setAttribute('aria-sort', this.ascending ? 'ascending' : 'descending');
      else th.removeAttribute('aria-sort');
    }
  }

  sortBy(key) {
    if (this.sortKey === key) this.ascending = !this.ascending;
    else {
      this.sortKey = key;
      this.ascending = true;
    }
    this.arrange();
  }

  // What a screen reader hears: a student signing in or out, starting a lesson, finishing one;
  // never the idle time. Many changes at once are summed up rather than read one by one.
  noteChanges(before, after) {
    const who = `${after.student} ${after.name ?? ''}`.trim();
    if (!before.signedIn && after.signedIn) this.pending.push(`${who} signed in.`);
    if (before.signedIn && !after.signedIn) this.pending.push(`${who} signed out.`);
    if (after.lesson && after.lesson !== before.lesson) this.pending.push(`${who} started the lesson ${after.lesson}.`);
    if ((number(after.lessonsFinished) ?? 0) > (number(before.lessonsFinished) ?? 0))
      this.pending.push(`${who} finished a lesson; score ${after.score} %.`);
    if (this.pending.length === 0 || this.announceTimer) return;
    this.announceTimer = setTimeout(() => this.announce(), ANNOUNCE_MS);
  }

  announce() {
    this.announceTimer = null;
    const lines = this.pending;
    this.pending = [];
    $('class-announce').textContent = lines.length <= ANNOUNCED_ONE_BY_ONE ? lines.join(' ')
      : `${lines.length} changes in the class: ${lines.slice(0, 2).join(' ')} And ${lines.length - 2} more.`;
  }

  // The row of the student being watched stands out, its button pressed.
  markWatched(number) {
    this.watched = number;
    for (const [id, row] of this.rows) {
      row.tr.classList.toggle('watched', id === number);
      row.watch.setAttribute('aria-pressed', String(id === number));
    }
  }

  clear() {
    for (const row of this.rows.values()) row.tr.remove();
    this.rows.clear();
    this.order = [];
    this.first = true;
  }
}

const table = new ClassTable();
page.table = table;

// The records view: the Reporter's figures of every student in every record file, from the class.
function showRecords() {
  if ($('roster-view').hidden) return;
  const rows = [];
  for (const row of [...table.rows.values()].sort((a, b) => Number(a.student.student) - Number(b.student.student))) {
    const s = row.student;
    for (const r of Array.isArray(s.records) ? s.records : []) {
      const tr = document.createElement('tr');
      const cells = [s.student, s.name ?? '', r.file ?? '', r.date || '—', r.lessonsFinished, r.right, r.wrong, r.unanticipated,
        r.givenUp, number(r.lessonsFinished) ? `${r.score} %` : '—'];
      cells.forEach((value, i) => {
        const cell = document.createElement(i === 0 ? 'th' : 'td');
        if (i === 0) cell.scope = 'row';
        if (i >= 4) cell.className = 'number';
        cell.textContent = String(value ?? '');
        tr.appendChild(cell);
      });
      rows.push(tr);
    }
  }
  $('records-rows').replaceChildren(...rows);
}

// The event stream: the class at once, then again at every change. A stream the browser gives up
// on (an answer other than 200) is opened again after asking whether the session still stands.
class ClassFeed {
  constructor() {
    this.source = null;
    this.retryMs = FIRST_RETRY_MS;
    this.timer = null;
  }

  open() {
    this.close();
    const source = new EventSource('/instructor/events');
    this.source = source;
    source.addEventListener('class', (event) => {
      this.retryMs = FIRST_RETRY_MS;
      let data;
      try { data = JSON.parse(event.data); } catch { return; }
      if (data && Array.isArray(data.students)) table.update(data.students);
    });
    source.onerror = () => {
      if (source.readyState !== EventSource.CLOSED) return;
      const wait = this.retryMs;
      this.retryMs = Math.min(this.retryMs * 2, LAST_RETRY_MS);
      this.timer = setTimeout(async () => {
        try {
          if (await signedIn()) this.open();
          else showSignIn('Your session has ended. Please sign in again.');
        } catch {
          source.onerror();
        }
      }, wait);
    };
  }

  close() {
    clearTimeout(this.timer);
    if (this.source) this.source.close();
    this.source = null;
  }
}

const feed = new ClassFeed();

// ---- Watching a student ----

// The student's WebSocket fanned out to this page: drawn with the student page's own monitors,
// and nothing ever sent back.
class Watcher {
  constructor() {
    Object.assign(this, monitorsWithText($('watch-screens'), $('watch-rows'), $('watch-announce')));
    // Above the class table the display in use is shown dot for dot (the other one too when asked
    // for), so that every letter stays whole.
    this.monitors.fixedScale = Math.max(1, Math.floor(window.devicePixelRatio || 1));
    // The watched screen is read out only while the focus is in the watch, not over the class.
    const hearing = () => $('watch-announce').setAttribute('aria-live', $('watch').contains(document.activeElement) ? 'polite' : 'off');
    document.addEventListener('focusin', hearing);
    document.addEventListener('focusout', () => setTimeout(hearing));
    hearing();
    $('watch-both').addEventListener('change', () => {
      $('watch-screens').classList.toggle('both', $('watch-both').checked);
      this.monitors.layout();
    });
    this.socket = null;
    this.student = null;
    this.state = 'idle';
    $('watch-stop').addEventListener('click', () => this.stop());
    $('watch-again').addEventListener('click', () => this.watch(this.student));
    window.addEventListener('resize', () => this.monitors.layout());
  }

  say(state, text, again = false) {
    this.state = state;
    $('watch-state').textContent = text;
    $('watch-again').hidden = !again;
  }

  // `waiting`: the student's program has ended; the watch stands open for the next one, whose
  // first screen shows it is there.
  watch(student, { keepFocus = false, waiting = false } = {}) {
    this.close();
    this.student = student;
    this.monitors.clear();
    table.markWatched(student.student);
    $('watch').hidden = false;
    $('watch-title').textContent = `Watching ${student.student} ${student.name ?? ''}`.trim();
    $('watch-screens').setAttribute('aria-label', `The screen of ${student.student} ${student.name ?? ''}, read only`);
    const ended = () => this.say('program-ended', "The student's program has ended; the watch goes on when the student starts again.", !this.socket);
    if (waiting) ended();
    else this.say('connecting', 'Connecting…');
    let opened = false, heard = false;
    const ws = new WebSocket(webSocketUrl(`/instructor/watch?student=${encodeURIComponent(student.student)}`));
    ws.binaryType = 'arraybuffer';
    this.socket = ws;
    ws.onopen = () => {
      opened = true;
      if (!waiting) this.say('watching', 'Watching live');
    };
    const relay = relayTo(this.monitors, null);
    ws.onmessage = (event) => {
      if (!heard && waiting) this.say('watching', 'Watching live');
      heard = true;
      relay(event);
    };
    ws.onclose = (event) => {
      if (this.socket !== ws) return;
      this.socket = null;
      if (event.code === Close.Ended) {
        ended();
        // Watched again at once, unless the program was not there to watch: then once the
        // class tells of a program again.
        if (heard || !waiting) this.watch(student, { keepFocus: true, waiting: true });
      } else if (event.code === Close.EndedByInstructor) {
        this.say('ended', "The student's session has ended.");
      } else if (!opened) {
        this.say('refused', "The student's screen cannot be watched: the student may have signed out.", true);
      } else {
        this.say('closed', sentence(event.reason) || 'The watch was closed.', true);
      }
    };
    if (!keepFocus) $('watch-title').focus();
  }

  // A watch that found no program to wait for tries again when the class shows one.
  programChanged(student) {
    if (this.state !== 'program-ended' || this.socket || !this.student || this.student.student !== student.student) return;
    if (student.program) this.watch(student, { keepFocus: true, waiting: true });
  }

  close() {
    if (!this.socket) return;
    const old = this.socket;
    this.socket = null;
    old.onclose = old.onmessage = old.onopen = null;
    old.close();
  }

  stop() {
    this.close();
    this.monitors.clear();
    $('watch').hidden = true;
    this.state = 'idle';
    table.markWatched(null);
    const row = this.student && table.rows.get(this.student.student);
    if (row) row.watch.focus();
  }
}

const watcher = new Watcher();
page.watch = watcher;

async function endSession(student) {
  const who = `${student.student} ${student.name ?? ''}`.trim();
  if (!(await confirmed(`End the session of ${who}? The student's program ends and the student's page goes back to the sign-in form.`,
    'End the session'))) return;
  const answer = await post('/instructor/end', { student: student.student });
  $('class-announce').textContent = answer.status === 204 ? `The session of ${who} has ended.` : answer.text;
}

// ---- The instructor's own machine ----

function machineState(state, text) {
  machine.state = state;
  $('machine-state').textContent = state === 'signed-in' ? 'Running' : text;
}

const machine = new MachineSession({
  path: '/instructor/ws',
  elements: {
    screens: $('screens'), rows: $('rows'), announce: $('announce'), fkeys: $('fkeys'), notice: $('notice'),
    noticeText: $('notice-text'), noticeAction: $('notice-action'),
  },
  async askSession() {
    if (await signedIn()) return true;
    showSignIn('Your session has ended. Please sign in again.');
    return false;
  },
  onState: machineState,
  closed(code) {
    switch (code) {
      case Close.TakenOver:
        machineState('taken-over', 'In use on another page');
        machine.notice('Your machine is in use on another instructor page.', 'Take it back here', () => machine.connect());
        return true;
      case Close.Ended:
        machine.ended('The programs of your machine have ended.');
        return true;
      case Close.NotSignedIn:
        showSignIn('Please sign in again.');
        return true;
      default:
        return false;
    }
  },
  shown: () => !$('machine-view').hidden,
});
machine.state = 'off';
page.machine = machine;

// ---- Roster, records, passphrase ----

async function loadRoster() {
  let body;
  try {
    const answer = await get('/instructor/roster');
    if (answer.status === 401) return showSignIn('Please sign in again.');
    if (answer.status !== 200) {
      $('roster-message').textContent = (await answer.text()).trim() || `The roster cannot be read (${answer.status}).`;
      return undefined;
    }
    body = await answer.json();
  } catch {
    $('roster-message').textContent = 'The classroom server does not answer. Try again in a moment.';
    return undefined;
  }
  const rows = $('roster-rows');
  rows.replaceChildren();
  for (const student of body.students || []) {
    const tr = document.createElement('tr');
    const numberCell = document.createElement('th');
    numberCell.scope = 'row';
    numberCell.textContent = student.student;
    const name = document.createElement('td');
    name.textContent = student.name ?? '';
    const action = document.createElement('td');
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Remove';
    remove.setAttribute('aria-label', `Remove ${student.student} ${student.name ?? ''}`.trim());
    remove.addEventListener('click', () => removeStudent(student));
    action.appendChild(remove);
    tr.append(numberCell, name, action);
    rows.appendChild(tr);
  }
  return undefined;
}

async function addStudent(event) {
  event.preventDefault();
  const student = $('add-student').value.trim(), name = $('add-name').value.trim();
  const answer = await post('/instructor/roster/add', { student, name });
  if (answer.status === 204) {
    $('roster-message').textContent = `Student ${student} is on the roster now.`;
    $('add-student').value = '';
    $('add-name').value = '';
    $('add-student').focus();
    await loadRoster();
  } else {
    $('roster-message').textContent = answer.text;
  }
}

async function removeStudent(student) {
  const who = `${student.student} ${student.name ?? ''}`.trim();
  if (!(await confirmed(`Take ${who} off the roster? The student's records go with it.`, 'Remove the student'))) return;
  const answer = await post('/instructor/roster/remove', { student: student.student });
  $('roster-message').textContent = answer.status === 204 ? `Student ${student.student} is off the roster.` : answer.text;
  await loadRoster();
}

async function setPassphrase(event) {
  event.preventDefault();
  const words = $('passphrase').value;
  if (words !== $('passphrase-again').value) {
    $('passphrase-message').textContent = 'The two passphrases are not the same.';
    return;
  }
  const answer = await post('/instructor/passphrase', { passphrase: words });
  if (answer.status === 204) {
    $('passphrase').value = '';
    $('passphrase-again').value = '';
    $('passphrase-message').textContent = 'The class passphrase is set anew. Students signed in now stay signed in.';
  } else {
    $('passphrase-message').textContent = answer.text;
  }
}

// ---- Views, sign-in and sign-out ----

function showView(id) {
  for (const view of document.querySelectorAll('.view')) view.hidden = view.id !== id;
  for (const button of document.querySelectorAll('#views button')) {
    if (button.dataset.view === id) button.setAttribute('aria-current', 'page');
    else button.removeAttribute('aria-current');
  }
  page.view = id;
  if (id === 'class-view') watcher.monitors.layout();
  if (id === 'machine-view') {
    if (!machine.socket && machine.state === 'off') machine.connect();
    else machine.monitors.layout();
  }
  if (id === 'roster-view') {
    loadRoster();
    showRecords();
  }
}

function showSignIn(message = '') {
  page.signedIn = false;
  feed.close();
  watcher.stop();
  machine.close();
  machine.state = 'off';
  table.clear();
  setState('signed-out', 'Not signed in');
  for (const view of document.querySelectorAll('.view')) view.hidden = true;
  $('views').hidden = true;
  $('signout').hidden = true;
  $('signin').hidden = false;
  $('signin-message').textContent = message;
  $('password').focus();
}

function showClass() {
  page.signedIn = true;
  setState('signed-in', 'Signed in as the instructor');
  $('signin').hidden = true;
  $('views').hidden = false;
  $('signout').hidden = false;
  feed.open();
  showView('class-view');
}

async function signIn(event) {
  event.preventDefault();
  $('signin-message').textContent = 'Signing in…';
  const answer = await post('/instructor/signin', { password: $('password').value }, { signingIn: true });
  if (answer.status === 204) {
    $('password').value = '';
    $('signin-message').textContent = '';
    showClass();
    return;
  }
  $('signin-message').textContent = answer.text;
}

function wire() {
  $('signin-form').addEventListener('submit', signIn);
  $('signout').addEventListener('click', async () => {
    await post('/instructor/signout');
    machine.monitors.clear();
    showSignIn();
  });
  for (const button of document.querySelectorAll('#views button')) button.addEventListener('click', () => showView(button.dataset.view));
  for (const th of document.querySelectorAll('#class-table th[data-sort]')) {
    th.querySelector('button').addEventListener('click', () => table.sortBy(th.dataset.sort));
  }
  $('filter').addEventListener('input', () => {
    table.filter = $('filter').value.trim().toLowerCase();
    table.arrange();
  });
  $('only-signed-in').addEventListener('change', () => {
    table.onlySignedIn = $('only-signed-in').checked;
    table.arrange();
  });
  $('roster-add').addEventListener('submit', addStudent);
  $('passphrase-form').addEventListener('submit', setPassphrase);
  muteButton($('mute'), machine.speaker);
}

async function begin() {
  try {
    if (await signedIn()) showClass();
    else showSignIn();
  } catch {
    setState('reconnecting', 'The classroom server does not answer');
    setTimeout(begin, LAST_RETRY_MS);
  }
}

wire();
begin();
