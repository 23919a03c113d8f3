// How the student's page takes the server's close of its WebSocket: a program that stopped by
// itself, one that went past its limits and a close the page does not know by number each show
// the server's reason and offer to start again (which opens a new connection); a session the
// instructor ended brings the sign-in form with the reason. The server here is a stand-in that
// closes each connection with the code the test asks for.
// Usage: node page_close_test.mjs BUILD_DIR SOURCE_DIR
import { join, resolve } from 'node:path';
import { fail, launchBrowser, until } from './lib/browser.mjs';
import { acceptWebSocket } from './lib/fake_ws.mjs';
import { serveFiles } from './lib/static_server.mjs';

const buildDir = resolve(process.argv[2]);
// code, the server's reason, what the page shows, and whether it offers to start again
const CASES = [
  [4004, 'the program stopped unexpectedly', 'The program stopped unexpectedly.', true],
  [4005, 'the program went past its limits', 'The program went past its limits.', true],
  [4099, 'the classroom closes for the night', 'The classroom closes for the night.', true],
  [4002, 'the lesson has ended', 'The lesson has ended.', true],
  [4006, 'ended by the instructor', 'ended by the instructor', false],
];

let signedIn = true;
const closes = [];
let connections = 0;
const server = await serveFiles({ '/': join(buildDir, 'web', 'page') }, (request, response) => {
  if (request.url !== '/session') return false;
  response.writeHead(signedIn ? 200 : 401, { 'Content-Type': signedIn ? 'application/json' : 'text/plain' });
  response.end(signedIn ? '{"student":"1001"}' : 'not signed in');
  return true;
});
server.on('upgrade', (request, socket) => {
  if (request.url !== '/ws') return socket.destroy();
  ++connections;
  const [code, reason] = closes.shift();
  if (code === 4006) signedIn = false;
  return acceptWebSocket(request, socket, (peer) => setTimeout(() => peer.close(code, reason), 100));
});

const { browser, close } = await launchBrowser(buildDir);
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const shown = () => page.evaluate(() => JSON.stringify({
    state: window.kestrune.state, notice: document.getElementById('notice').hidden ? null : document.getElementById('notice-text').textContent,
    action: document.getElementById('notice-action').hidden ? null : document.getElementById('notice-action').textContent,
    signIn: !document.getElementById('signin').hidden, message: document.getElementById('signin-message').textContent,
  }));
  closes.push(...CASES.map(([code, reason]) => [code, reason]));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  for (const [code, , text, again] of CASES) {
    const before = connections;
    if (again) {
      await until(`the page's word on ${code}`, async () => {
        const now = JSON.parse(await shown());
        return now.notice === text && now.action === 'Start again' && !now.signIn;
      }, 15, shown);
      await page.click('#notice-action');
      await until(`a new connection after ${code}`, async () => connections > before, 15, shown);
    } else {
      await until(`the sign-in form after ${code}`, async () => {
        const now = JSON.parse(await shown());
        return now.signIn && now.state === 'signed-out' && now.message.includes(text);
      }, 15, shown);
    }
  }
  if (errors.length) fail(`the page reported errors: ${errors.join('; ')}`);
} finally {
  await close();
  server.close();
}
console.log('page_close: each close of the server shown with its reason and the way on');
