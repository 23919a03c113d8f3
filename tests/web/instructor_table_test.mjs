// The instructor's class table in Chromium, fed by a stand-in of ks-web's event stream: each
// column's heading sorts it (blanks last either way, the number settling ties), the filter and
// "Signed in only" keep the rows asked for among 200, the records view shows the figures of each
// record file, and the live region says the changes that matter (a sign-in, a lesson started, a
// lesson finished, a sign-out), many at once summed up, never the idle time.
// Usage: node instructor_table_test.mjs BUILD_DIR SOURCE_DIR
import { join, resolve } from 'node:path';
import { fail, launchBrowser, until } from './lib/browser.mjs';
import { serveFiles } from './lib/static_server.mjs';

const buildDir = resolve(process.argv[2]);
const pageDir = join(buildDir, 'web', 'page');

const student = (number, name, signedIn, program, lesson, idleSeconds, lessonsFinished, score) => ({
  student: number, name, signedIn, connected: signedIn, program, lesson, idleSeconds, lessonsFinished, score,
  records: [{ file: 'SKYCLASS', lessons: ['THEMOON'], date: '', lessonsFinished, right: 0, wrong: 0, unanticipated: 0, givenUp: 0, score }],
});
const CLASS = [
  student('1001', 'Robin Fairweather', true, 'KSPLAY', 'THEMOON', 30, 2, 80),
  student('1002', 'Sam Oakley', false, null, null, null, 0, 0),
  student('1003', 'Jo Marsh', true, 'KSMENU', null, 300, 1, 95),
  student('998', 'Al Abbot', true, 'KSPLAY', 'NIGHTSKY', 5, 3, 60),
  student('1010', 'Mo Zeller', false, null, null, null, 1, 70),
  student('1004', 'Kim Birch', true, 'KSMENU', null, 30, 0, 0),
];
// A heading clicked once (ascending) or twice (descending), and the numbers in the order shown.
const SORTS = [
  ['student', 1, ['998', '1001', '1002', '1003', '1004', '1010']],
  ['student', 2, ['1010', '1004', '1003', '1002', '1001', '998']],
  ['name', 1, ['998', '1003', '1004', '1010', '1001', '1002']],
  ['signedIn', 2, ['998', '1001', '1003', '1004', '1002', '1010']],
  ['program', 1, ['1003', '1004', '998', '1001', '1002', '1010']],
  ['lesson', 2, ['1001', '998', '1002', '1003', '1004', '1010']],
  ['idle', 1, ['998', '1001', '1004', '1003', '1002', '1010']],
  ['idle', 2, ['1003', '1001', '1004', '998', '1002', '1010']],
  ['lessonsFinished', 2, ['998', '1001', '1003', '1010', '1002', '1004']],
  ['score', 1, ['998', '1010', '1001', '1003', '1002', '1004']],
];

const feeds = [];
const send = (students) => { for (const feed of feeds) feed.write(`event: class\ndata: ${JSON.stringify({ students })}\n\n`); };
const server = await serveFiles({ '/': pageDir }, (request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname;
  if (path === '/instructor') {
    request.url = '/instructor.html';
    return false;
  }
  if (path === '/instructor/session') {
    response.writeHead(200, { 'Content-Type': 'application/json' });
    response.end('{"role":"instructor"}');
    return true;
  }
  if (path === '/instructor/events') {
    response.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store' });
    feeds.push(response);
    send(CLASS);
    return true;
  }
  return false;
});

const { browser, close } = await launchBrowser(buildDir);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1500, height: 900 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/instructor`);
  const order = () => page.$$eval('#class-rows tr', (rows) => rows.filter((row) => !row.hidden).map((row) => row.dataset.student));
  await until('the class in the table', async () => (await order()).length === CLASS.length, 15, async () => JSON.stringify(await order()));

  for (const [column, times, wanted] of SORTS) {
    // The heading clicked until it says the order wanted: a new column sorts ascending first.
    const direction = times === 1 ? 'ascending' : 'descending';
    const heading = `#class-table th[data-sort="${column}"]`;
    for (let i = 0; i < 2 && (await page.$eval(heading, (th) => th.getAttribute('aria-sort'))) !== direction; ++i)
      await page.click(`${heading} button`);
    const shown = await order();
    if (JSON.stringify(shown) !== JSON.stringify(wanted)) fail(`sorted by ${column} (${times === 1 ? 'ascending' : 'descending'}): ${shown}, not ${wanted}`);
    const aria = await page.$eval(heading, (th) => th.getAttribute('aria-sort'));
    if (aria !== direction) fail(`the ${column} heading says aria-sort="${aria}"`);
  }
  const cells = await page.$$eval('#class-rows tr[data-student="1002"] [data-column]', (all) => all.map((cell) => cell.textContent));
  if (JSON.stringify(cells) !== JSON.stringify(['1002', 'Sam Oakley', 'No', '—', '—', '—', '0', '—'])) fail(`a student signed out shows ${cells}`);

  // The records' figures, one row for each student and record file, in the records view.
  await page.click('#views button[data-view="roster-view"]');
  const records = await page.$$eval('#records-rows tr', (rows) => rows.map((row) => [...row.children].map((cell) => cell.textContent).join('|')));
  if (records[1] !== '1001|Robin Fairweather|SKYCLASS|—|2|0|0|0|0|80 %' || records[2] !== '1002|Sam Oakley|SKYCLASS|—|0|0|0|0|0|—' ||
      records.length !== CLASS.length) fail(`the records view shows ${JSON.stringify(records)}`);
  await page.click('#views button[data-view="class-view"]');

  // The changes that matter, said; the idle time alone, never.
  const said = () => page.$eval('#class-announce', (live) => live.textContent);
  const next = structuredClone(CLASS);
  next[0].idleSeconds = 0;
  send(next);
  next[1] = { ...next[1], signedIn: true, connected: true, program: 'KSMENU', idleSeconds: 0 };
  next[2] = { ...next[2], program: 'KSPLAY', lesson: 'THEMOON' };
  send(next);
  await until('the sign-in and the lesson said', async () => (await said()) === '1002 Sam Oakley signed in. 1003 Jo Marsh started the lesson THEMOON.',
    15, said);
  next[2] = { ...next[2], program: 'KSMENU', lesson: null, lessonsFinished: 2, score: 90 };
  next[5] = { ...next[5], signedIn: false, connected: false, program: null, idleSeconds: null };
  send(next);
  await until('the lesson finished and the sign-out said', async () =>
    (await said()) === '1003 Jo Marsh finished a lesson; score 90 %. 1004 Kim Birch signed out.', 15, said);

  // 200 students: the filter and "Signed in only" keep the rows asked for; many changes at once
  // are summed up.
  const many = Array.from({ length: 200 }, (_, i) => student(String(2000 + i), `Student ${2000 + i}`, i % 4 === 0,
    i % 4 === 0 ? 'KSPLAY' : null, i % 4 === 0 ? 'THEMOON' : null, i % 4 === 0 ? i : null, i % 3, 50 + (i % 50)));
  send(many);
  await until('200 rows', async () => (await page.$eval('#class-count', (p) => p.textContent)) === '200 students, 50 signed in',
    15, () => page.$eval('#class-count', (p) => p.textContent));
  await page.type('#filter', '2137');
  if (JSON.stringify(await order()) !== '["2137"]') fail(`the filter 2137 shows ${await order()}`);
  await page.$eval('#filter', (input) => { input.value = ''; });
  await page.type('#filter', 'themoon');
  if ((await order()).length !== 50) fail(`the filter themoon shows ${(await order()).length} rows`);
  await page.$eval('#filter', (input) => { input.value = ''; input.dispatchEvent(new Event('input')); });
  await page.click('#only-signed-in');
  const signedIn = await order();
  if (signedIn.length !== 50 || signedIn.some((number) => Number(number) % 4 !== 0)) fail(`"Signed in only" shows ${signedIn}`);
  if (!(await page.$eval('#class-count', (p) => p.textContent)).endsWith('; 50 shown')) fail('the count does not say how many are shown');
  send(many.map((s, i) => (i < 12 ? { ...s, signedIn: true, program: 'KSMENU', idleSeconds: 0 } : s)));
  await until('the many changes summed up', async () => /^9 changes in the class: 2001 Student 2001 signed in\. 2002 Student 2002 signed in\. And 7 more\.$/.test(await said()),
    15, said);
  if (errors.length) fail(`the page reported errors: ${errors.join('; ')}`);
} finally {
  await close();
  server.close();
}
console.log('instructor_table: sorted by every column, filtered among 200, the changes said');
