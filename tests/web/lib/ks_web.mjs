// A classroom of the sample course (ks-setup --classroom) served by a ks-web of its own on a
// loopback port (the system's choice unless given), with the page's files built into it.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from './browser.mjs';

export function makeClassroom({ buildDir, work, passphrase }) {
  const root = join(work, 'class');
  const passFile = join(work, 'passphrase');
  writeFileSync(passFile, `${passphrase}\n`, { mode: 0o600 });
  execFileSync(join(buildDir, 'ks-setup'), ['--classroom', root, '--bin', buildDir, '--courses', join(buildDir, 'courses'),
    '--passphrase-file', passFile], { stdio: ['ignore', 'ignore', 'inherit'] });
  return root;
}

// The instructor's password, as the instructor sets it: one line on ks-web's standard input.
export function setInstructorPassword({ buildDir, root, password }) {
  execFileSync(join(buildDir, 'ks-web'), ['--classroom', root, '--set-instructor-password'],
    { input: `${password}\n`, stdio: ['pipe', 'ignore', 'inherit'] });
}

export async function serveClassroom({ buildDir, work, root, listen = '127.0.0.1:0' }) {
  const log = join(work, 'ks-web.log');
  // --allow-root: the tests run as root on CI and on the build machines.
  const server = spawn(join(buildDir, 'ks-web'), ['--classroom', root, '--listen', listen, '--allow-root'],
    { stdio: ['ignore', 'pipe', openSync(log, 'a')] });
  const origin = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (piece) => {
      said += piece;
      const found = /(http:\/\/127\.0\.0\.1:\d+)\//.exec(said);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`ks-web ended at once (${code}): see ${log}`)));
  });
  return {
    origin, root, log,
    // SIGTERM: ks-web stops as it does for its instructor; SIGKILL: the connection drops.
    async close(signal = 'SIGTERM') {
      if (server.exitCode !== null || server.signalCode !== null) return;
      const ended = new Promise((resolve) => server.on('exit', resolve));
      server.kill(signal);
      await ended;
    },
  };
}

export async function startKsWeb({ buildDir, work, passphrase }) {
  return serveClassroom({ buildDir, work, root: makeClassroom({ buildDir, work, passphrase }) });
}

// A classroom of its own served by ks-web (with the instructor's password when one is given) and
// a browser, for `body({ classroom, browser })`; whatever happens in it both are closed and the
// work folder goes, and ks-web's log is shown when the body did not get through.
export async function inClassroom({ buildDir, name, passphrase, password = null }, body) {
  const work = mkdtempSync(join(tmpdir(), `ks-${name}-`));
  const root = makeClassroom({ buildDir, work, passphrase });
  if (password) setInstructorPassword({ buildDir, root, password });
  const classroom = await serveClassroom({ buildDir, work, root });
  const { browser, close } = await launchBrowser(buildDir);
  let ok = false;
  try {
    await body({ classroom, browser });
    ok = true;
  } finally {
    await close();
    await classroom.close();
    if (!ok) console.error(readFileSync(classroom.log, 'utf8'));
    rmSync(work, { recursive: true, force: true });
  }
}
