// ZebUpdateManager's page against a local HTTPS update server with its own
// certificate authority: the list of updates not yet installed, one update
// installed with the download's progress shown, and No to the next one
// ending the check.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, type Server } from 'node:https';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { readIni, writeIni, zebconfPath } from './helpers/home';
import { expect, test as toolTest } from './fixtures/tools';

const buildDir = resolve(fileURLToPath(new URL('..', import.meta.url)), process.env.ZEB_BUILD_DIR ?? '../build');
const updater = join(buildDir, 'bin', 'zebupdatemanager');

interface Site {
  folder: string;
  server: Server;
  address: string;
  caFile: string;
  publicKey: string;
  /** Bytes of u1.zip sent before the server waits for release(). */
  half: number;
  total: number;
  release: () => void;
}

function openssl(args: string[], cwd: string) {
  execFileSync('openssl', args, { cwd, stdio: 'pipe' });
}

// A CA of the test's own and a certificate for 127.0.0.1 signed by it.
function makeCertificates(dir: string) {
  writeFileSync(join(dir, 'ext.cnf'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n');
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  openssl(['req', '-x509', ...ec, '-days', '2', '-subj', '/CN=Zeb Page Test CA', '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,keyCertSign,cRLSign', '-keyout', 'ca.key', '-out', 'ca.pem'], dir);
  openssl(['req', ...ec, '-subj', '/CN=127.0.0.1', '-keyout', 'server.key', '-out', 'server.csr'], dir);
  openssl(['x509', '-req', '-days', '2', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
    '-extfile', 'ext.cnf', '-out', 'server.pem'], dir);
}

// A ZIP of stored entries, as an update publisher makes one; the first part
// of each path stands for the program folder.
function makeZip(path: string, entries: Record<string, string>) {
  const script =
    'import json, sys, zipfile\n' +
    'with zipfile.ZipFile(sys.argv[1], "w") as z:\n' +
    '    for name, text in json.loads(sys.stdin.read()).items(): z.writestr(name, text)\n';
  execFileSync('python3', ['-c', script, path], { input: JSON.stringify(entries) });
}

async function startSite(): Promise<Site> {
  const folder = mkdtempSync(join(tmpdir(), 'zeb-update-site-'));
  const updates = join(folder, 'v4updates');
  mkdirSync(updates);
  makeCertificates(folder);
  const keyOutput = execFileSync(updater, ['--keygen', join(folder, 'publisher.key')], { encoding: 'utf8' });
  const publicKey = keyOutput.trim().split('\n').pop()!.trim();

  // Large enough that the download is seen half-way.
  const filler = 'x'.repeat(256 * 1024);
  makeZip(join(updates, 'u1.zip'), { 'ZEB/Conf/Templates/first.htm': `<p>first</p>${filler}` });
  makeZip(join(updates, 'u2.zip'), { 'ZEB/Conf/Templates/second.htm': '<p>second</p>' });
  makeZip(join(updates, 'u3.zip'), { 'ZEB/Conf/Templates/third.htm': '<p>third</p>' });
  // Each signed for the section of the update list that offers it.
  for (const [name, section] of [
    ['u1.zip', 'Update1'],
    ['u2.zip', 'Update2'],
    ['u3.zip', 'Update3'],
  ]) {
    execFileSync(updater, ['--sign', join(folder, 'publisher.key'), join(updates, name), section], { stdio: 'pipe' });
  }
  writeIni(join(updates, 'updatefiles.ini'), {
    Update3: { filename: 'u3.zip', updatemessage: 'Third: new templates', rt: '0' },
    Update1: { filename: 'u1.zip', updatemessage: 'First: the new look', rt: '0' },
    Update2: { filename: 'u2.zip', updatemessage: 'Second: more fixes', rt: '0' },
  });

  const total = readFileSync(join(updates, 'u1.zip')).length;
  const half = Math.floor(total / 2);
  let release!: () => void;
  const released = new Promise<void>((done) => (release = done));
  const server = createServer(
    { key: readFileSync(join(folder, 'server.key')), cert: readFileSync(join(folder, 'server.pem')) },
    (request, response) => {
      const name = decodeURIComponent(new URL(request.url ?? '/', 'https://127.0.0.1').pathname).replace(/^\/v4updates\//, '');
      const file = join(updates, name);
      if (name.includes('/') || !existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      const bytes = readFileSync(file);
      response.writeHead(200, { 'Content-Length': bytes.length, 'Content-Type': 'application/octet-stream' });
      if (name !== 'u1.zip') {
        response.end(bytes);
        return;
      }
      // The first half now, the rest when the test has seen the progress.
      response.write(bytes.subarray(0, half));
      void released.then(() => response.end(bytes.subarray(half)));
    },
  );
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const port = (server.address() as { port: number }).port;
  return { folder, server, address: `https://127.0.0.1:${port}/`, caFile: join(folder, 'ca.pem'), publicKey, half, total, release };
}

async function stopSite(site: Site): Promise<void> {
  site.release();
  site.server.closeAllConnections();
  await new Promise((done) => site.server.close(done));
  rmSync(site.folder, { recursive: true, force: true });
}

// Each test gets a fresh site, before the tool starts on a home pointed at it.
const test = toolTest.extend<{ site: Site }>({
  site: async ({}, use) => {
    const site = await startSite();
    try {
      await use(site);
    } finally {
      await stopSite(site);
    }
  },
});

test.use({
  tool: 'zebupdatemanager',
  // A function is taken for a fixture: this one hands the preparation over.
  prepareToolHome: async ({ site }, use) => {
    await use(async (home: string) => {
      const conf = readIni(zebconfPath(home));
      conf.SETUP = { ...conf.SETUP, UpdateServer: site.address, UpdateCAFile: site.caFile, UpdatePublicKey: site.publicKey };
      writeIni(zebconfPath(home), conf);
    });
  },
});

test('the list, one update installed with its progress, and No to the next ending the check', async ({ page, zebTool, site }) => {
  await page.goto('/');
  await expect(page).toHaveTitle(/^Update Manager V\d+\.\d+\.\d+\.\d+$/);
  await expect(page.getByRole('heading', { name: 'ZEB Variro Update Manager' })).toBeVisible();
  const list = page.getByRole('table', { name: 'Updates not yet installed' });
  // In the order of installation: section names ascending.
  await expect(list.locator('tr')).toHaveText([/Update1.*u1\.zip.*First: the new look/, /Update2/, /Update3/]);

  await page.getByRole('button', { name: 'Check for Updates' }).click();
  const question = page.getByRole('alertdialog', { name: 'Confirm' });
  await expect(question).toContainText('Update:First: the new look');
  await expect(question).toContainText('Would you like to processed?');
  await question.getByRole('button', { name: 'Yes' }).click();

  const memo = page.getByRole('log', { name: 'Messages' });
  await expect(memo).toContainText('Downloading Update: Update1 (u1.zip)');
  const bar = page.getByRole('progressbar', { name: 'Download' });
  await expect(bar).toHaveJSProperty('max', site.total);
  await expect(bar).toHaveJSProperty('value', site.half);
  site.release();

  await expect(memo).toContainText('Update1 installed');
  await expect(question).toContainText('Update:Second: more fixes');
  await question.getByRole('button', { name: 'No' }).click();
  await expect(question).toBeHidden();
  await expect(page.getByRole('button', { name: 'Check for Updates' })).toBeEnabled();

  // No ended the check: the third is not offered, and there is no summary.
  await expect(memo).not.toContainText('Update2');
  await expect(memo).not.toContainText('No Updates Required');
  await expect(list.locator('tr')).toHaveText([/Update2/, /Update3/]);
  await expect(bar).toHaveJSProperty('value', 0);
  expect(readFileSync(join(zebTool.home, 'Conf', 'Templates', 'first.htm'), 'utf8')).toContain('<p>first</p>');
  expect(existsSync(join(zebTool.home, 'Conf', 'Templates', 'second.htm'))).toBe(false);
  expect(Object.keys(readIni(join(zebTool.home, 'InstalledUpdates.ini')))).toEqual(['Update1']);
});
