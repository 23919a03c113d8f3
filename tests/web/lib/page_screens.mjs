// Reading the page's monitors as a student sees them: a canvas's pixels, read back through the
// project's glyph reader (e2e-window-text), the same one the desktop window tests use.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { until } from './browser.mjs';

const MONO = 1, COLOUR = 2;

// `where`: the page's monitors, or on the instructor's page its `machine` or `watch`.
async function canvasPpm(page, adapter, where) {
  const shot = await page.evaluate((adapter, where) => {
    const display = (where ? window.kestrune[where] : window.kestrune).monitors.displays.get(adapter);
    if (!display) return null;
    const { width, height } = display.canvas;
    const rgba = display.canvas.getContext('2d').getImageData(0, 0, width, height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width, height, rgb: btoa(text) };
  }, adapter, where);
  if (!shot) return null;
  return Buffer.concat([Buffer.from(`P6\n${shot.width} ${shot.height}\n255\n`), Buffer.from(shot.rgb, 'base64')]);
}

export function pageScreens(page, buildDir, where = null) {
  const reader = join(buildDir, 'e2e-window-text');
  const text = async (adapter, columns) => {
    const ppm = await canvasPpm(page, adapter, where);
    if (!ppm) return '';
    const args = adapter === COLOUR ? ['--colour', String(columns)] : [];
    try {
      return execFileSync(reader, args, { input: ppm, stdio: ['pipe', 'pipe', 'pipe'] }).toString();
    } catch (error) {
      console.error(`the glyph reader failed on a canvas of ${ppm.subarray(0, 16).toString().split('\n').slice(1, 2)}: ${error.stderr}`);
      throw error;
    }
  };
  return {
    monoText: () => text(MONO),
    colourText: (columns = 40) => text(COLOUR, columns),
    canvasPpm: (adapter) => canvasPpm(page, adapter, where),
    // Waits until the monochrome display shows the text.
    async waitMono(wanted, seconds = 20) {
      return until(`"${wanted}" on the monochrome canvas`, async () => (await text(MONO)).includes(wanted), seconds,
        () => text(MONO));
    },
    async waitColour(wanted, columns = 40, seconds = 20) {
      return until(`"${wanted}" on the colour canvas`, async () => (await text(COLOUR, columns)).includes(wanted), seconds,
        () => text(COLOUR, columns));
    },
  };
}
