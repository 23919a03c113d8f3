// A stand-in for ks-web in the page's tests, small enough to trust: one student of one machine
// folder, signed in with a cookie, whose programs (KSMENU and what it hands over to, with
// `screen = window`) talk to it over the machine's monitor socket as they talk to the desktop
// monitor. It relays each program message to the page as one binary WebSocket message, keeps
// the last of each kind for a page that comes back, and hands the page's keys to the program.
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { openSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { serveFiles } from './static_server.mjs';

const HELLO = 1, WELCOME = 2, SCREEN = 4, GRAPHICS = 5, ACTIVE = 6, KEY = 8;

export async function stubClassroom({ buildDir, home, student, passphrase, log }) {
  const require = createRequire(join(buildDir, 'web-tests', 'package.json'));
  const { WebSocketServer } = require('ws');
  const sessions = new Set();
  const last = new Map();  // kind (and adapter) -> the last message of it
  let page = null, program = null, running = null;

  const cookieOf = (request) => /(?:^|;\s*)ks_session=([^;]+)/.exec(request.headers.cookie || '')?.[1];
  const signedIn = (request) => sessions.has(cookieOf(request));

  const http = await serveFiles({ '/': join(buildDir, 'web', 'page') }, (request, response) => {
    if (request.url === '/session') {
      const ok = signedIn(request);
      response.writeHead(ok ? 200 : 401, { 'Content-Type': ok ? 'application/json' : 'text/plain', 'Cache-Control': 'no-store' });
      response.end(ok ? JSON.stringify({ student }) : 'not signed in');
      return true;
    }
    if (request.url === '/signin' && request.method === 'POST') {
      let body = '';
      request.on('data', (piece) => { body += piece; });
      request.on('end', () => {
        const form = new URLSearchParams(body);
        if (form.get('student') !== student || form.get('passphrase') !== passphrase) {
          response.writeHead(401, { 'Content-Type': 'text/plain' });
          response.end('The student number or the class passphrase is not right.');
          return;
        }
        const cookie = randomBytes(16).toString('base64url');
        sessions.add(cookie);
        response.writeHead(204, { 'Set-Cookie': `ks_session=${cookie}; Path=/; HttpOnly; SameSite=Strict` });
        response.end();
      });
      return true;
    }
    return false;
  });
  const origin = `http://127.0.0.1:${http.address().port}`;

  const sockets = new WebSocketServer({ noServer: true });
  http.on('upgrade', (request, socket, head) => {
    if (request.url !== '/ws' || request.headers.origin !== origin || !signedIn(request)) {
      socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
      return;
    }
    sockets.handleUpgrade(request, socket, head, (ws) => {
      if (page) page.close(4001, 'signed in elsewhere');
      page = ws;
      for (const message of last.values()) ws.send(message);
      ws.on('message', (data, binary) => {
        const bytes = new Uint8Array(data);
        if (!binary || bytes.length < 5 || bytes.length > 6 || bytes[0] !== KEY || bytes[2] !== bytes.length - 4) {
          ws.close(1008, 'not a key');
          return;
        }
        if (program) program.write(bytes);
      });
      ws.on('close', () => { if (page === ws) page = null; });
      if (!running) startProgram();
    });
  });

  function startProgram() {
    const out = openSync(log, 'a');
    running = spawn(join(home, 'A', 'KSMENU.EXE'), [], {
      cwd: home, env: { ...process.env, KESTRUNE_HOME: home }, stdio: ['ignore', out, out],
    });
    running.on('exit', () => {
      running = null;
      if (page) page.close(4002, 'the lesson has ended');
    });
  }

  // The monitor socket: one program at a time, each greeted once it says Hello.
  const socketPath = join(home, 'monitor.socket');
  rmSync(socketPath, { force: true });
  const monitor = createServer((connection) => {
    program = connection;
    let buffer = Buffer.alloc(0);
    connection.on('data', (piece) => {
      buffer = Buffer.concat([buffer, piece]);
      while (buffer.length >= 4) {
        const length = 4 + buffer.readUInt16LE(2);
        if (buffer.length < length) break;
        const message = buffer.subarray(0, length);
        buffer = buffer.subarray(length);
        const kind = message[0];
        if (process.env.KS_STUB_DEBUG) console.error('program message', kind, length);
        if (kind === HELLO) connection.write(Buffer.from([WELCOME, 0, 0, 0]));
        if (kind === SCREEN) last.set(`screen${message[4]}`, message);
        else if (kind === HELLO || kind === GRAPHICS || kind === ACTIVE) last.set(kind, message);
        if (page) page.send(message);
      }
    });
    connection.on('close', () => { if (program === connection) program = null; });
    connection.on('error', () => {});
  });
  await new Promise((resolve) => monitor.listen(socketPath, resolve));

  return {
    origin,
    async close() {
      if (running) running.kill('SIGTERM');
      for (const ws of sockets.clients) ws.terminate();
      http.closeAllConnections?.();
      await new Promise((resolve) => http.close(resolve));
      await new Promise((resolve) => monitor.close(resolve));
    },
  };
}
