// The pixel rule: for one set of monitor messages (text screens of both adapters, 40 and 80
// columns, colour and greys, every attribute and character, the cursor and the blink phases, the
// CRT centring, both graphic modes), the page's canvas in Chromium holds the very pixels the
// desktop monitor's window shows, at a scale of 1 and of 2. The window's pixels come from
// web-window-pictures (the monitor's own code under SDL's offscreen driver).
// Usage: node page_pixels_test.mjs BUILD_DIR SOURCE_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fail, launchBrowser } from './lib/browser.mjs';
import { serveFiles } from './lib/static_server.mjs';

const buildDir = resolve(process.argv[2]);
const cases = mkdtempSync(join(tmpdir(), 'ks-pixels-'));
execFileSync(join(buildDir, 'web-window-pictures'), [cases], { stdio: 'inherit' });
const manifest = JSON.parse(readFileSync(join(cases, 'manifest.json'), 'utf8'));

const server = await serveFiles({ '/cases/': cases, '/': join(buildDir, 'web', 'page') }, (request, response) => {
  if (request.url !== '/session') return false;
  response.writeHead(401, { 'Content-Type': 'text/plain' });
  response.end('not signed in');
  return true;
});
const { browser, close } = await launchBrowser(buildDir);
let failures = 0;
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => fail(`the page threw: ${error.message}`));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.kestrune && window.kestrune.state === 'signed-out');
  for (const testCase of manifest) {
    const results = await page.evaluate(async (testCase) => {
      const { Monitors } = await import('/monitors.js');
      const { decode } = await import('/protocol.js');
      const bytes = new Uint8Array(await (await fetch(`/cases/${testCase.messages}`)).arrayBuffer());
      const messages = [];
      for (let at = 0; at < bytes.length;) {
        const length = 4 + (bytes[at + 2] | (bytes[at + 3] << 8));
        messages.push(decode(bytes.slice(at, at + length)));
        at += length;
      }
      const out = [];
      for (const scale of [1, 2]) {
        const area = document.createElement('div');
        document.body.appendChild(area);
        const monitors = new Monitors(area);
        monitors.fixedScale = scale;
        monitors.fixedTime = 0;
        for (const message of messages) monitors.apply(message);
        for (const shot of testCase.shots.filter((s) => s.scale === scale)) {
          monitors.fixedTime = shot.ms;
          monitors.draw(shot.ms);
          const canvas = monitors.displays.get(shot.adapter).canvas;
          const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
          const ppm = new Uint8Array(await (await fetch(`/cases/${shot.file}`)).arrayBuffer());
          const header = new TextDecoder().decode(ppm.slice(0, 20)).split(/\s+/);
          const [width, height] = [Number(header[1]), Number(header[2])];
          const start = ppm.length - width * height * 3;
          let differ = 0, first = null;
          if (width !== canvas.width || height !== canvas.height) {
            out.push({ file: shot.file, size: `${canvas.width}x${canvas.height} against ${width}x${height}` });
            continue;
          }
          for (let i = 0; i < width * height; ++i) {
            const same = shown[i * 4] === ppm[start + i * 3] && shown[i * 4 + 1] === ppm[start + i * 3 + 1] &&
                         shown[i * 4 + 2] === ppm[start + i * 3 + 2];
            if (same) continue;
            ++differ;
            if (!first) first = { x: i % width, y: Math.floor(i / width), page: [...shown.slice(i * 4, i * 4 + 3)],
              window: [...ppm.slice(start + i * 3, start + i * 3 + 3)] };
          }
          out.push({ file: shot.file, differ, first });
        }
        area.remove();
      }
      return out;
    }, testCase);
    for (const result of results) {
      if (result.size) {
        console.error(`${result.file}: the canvas is ${result.size}`);
        ++failures;
      } else if (result.differ) {
        console.error(`${result.file}: ${result.differ} pixels differ, the first at ${JSON.stringify(result.first)}`);
        ++failures;
      }
    }
    console.log(`${testCase.name}: ${results.length} pictures compared`);
  }
} finally {
  await close();
  server.close();
  rmSync(cases, { recursive: true, force: true });
}
if (failures) fail(`${failures} pictures of the page differ from the window's`);
console.log('page_pixels: the canvas shows the window\'s pixels');
