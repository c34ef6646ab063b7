// The System Setup panel's "SMS Queue" tab on a real console and the
// virtual modem: an automatic reply the modem took is listed as sent, and
// one that could not go is listed apart with the reason (which the error
// log holds too) and its tries, until the operator's Retry sends it once
// the modem takes SMS again, or Remove drops it.
import type { APIRequestContext } from '@playwright/test';
import { spawn } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';

import { consoleBinary, expect, test } from './fixtures/console';
import { homeWith, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';

const master = 'KV7Lantro';
const reply = 'Thanks, you are on the screen soon';

function freePort(): Promise<number> {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolve(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

// The automatic reply on authorising lives in the database's Setup row,
// which the console creates and reads at start: one run makes the
// database, the reply is switched on, and the test's own run reads it.
async function homeWithAuthorisedReply(home: string): Promise<void> {
  writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200', MSGInterval: '60' } }));
  const port = await freePort();
  const first = spawn(consoleBinary(), ['--home', home, '--listen', `127.0.0.1:${port}`, '--demo'], { stdio: 'ignore' });
  const deadline = Date.now() + 20_000;
  for (;;) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/api/health`)).ok) break;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error('the first run did not start');
    await new Promise((next) => setTimeout(next, 50));
  }
  const ended = new Promise((done) => first.once('exit', done));
  first.kill('SIGTERM');
  await ended;
  sql(home, `UPDATE Setup SET SendAuthorisedMsg = 1, AuthorisedSMSMsg = '${reply}'`);
}

test.use({ consoleArgs: ['--demo'], prepareHome: homeWith(homeWithAuthorisedReply) });
test.setTimeout(90_000);

async function guestSms(request: APIRequestContext, baseURL: string, number: string, text: string) {
  const put = await request.post(`${baseURL}/api/testphone/sms`, { data: { number, text }, headers: { Origin: baseURL } });
  expect(put.ok(), await put.text()).toBeTruthy();
}

async function authorise(request: APIRequestContext, baseURL: string, text: string) {
  let id = 0;
  await expect
    .poll(
      async () => {
        const rows = (await (await request.get(`${baseURL}/api/moderation/awaiting`)).json()).rows as {
          id: number;
          msg: string;
        }[];
        id = rows.find((row) => row.msg === text)?.id ?? 0;
        return id;
      },
      { timeout: 30_000 },
    )
    .not.toBe(0);
  const done = await request.post(`${baseURL}/api/moderation/authorise`, { data: { id }, headers: { Origin: baseURL } });
  expect(done.ok(), await done.text()).toBeTruthy();
}

test('a sent reply and one that could not go are listed apart, the failure with its reason and tries until retried or removed', async ({
  page,
  request,
  baseURL,
  zebConsole,
}) => {
  await guestSms(request, baseURL!, '+447700900111', 'First from table 1');
  await guestSms(request, baseURL!, '+447700900222', 'Second from table 2');
  await guestSms(request, baseURL!, '+447700900333', 'Third from table 3');

  await page.goto('/');
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: 'SMS Queue' }).click();
  const sent = page.getByRole('table', { name: 'SMS sent this session' });
  const failed = page.getByRole('table', { name: 'SMS not sent' });
  await expect(failed.getByRole('columnheader')).toHaveText(['User Number', 'MSG', 'Error', 'Tries', 'Next try', '']);

  await authorise(request, baseURL!, 'First from table 1');
  await expect(sent.getByRole('row', { name: /\+447700900111/ })).toContainText(reply, { timeout: 20_000 });

  // The virtual modem cannot be used once its folder for sent SMS is a file.
  const modemFolder = join(zebConsole.home, 'Data', 'virtual-modem');
  rmSync(join(modemFolder, 'sent'), { recursive: true, force: true });
  writeFileSync(join(modemFolder, 'sent'), 'in the way');
  await authorise(request, baseURL!, 'Second from table 2');
  const failure = failed.getByRole('row', { name: /\+447700900222/ });
  await expect(failure).toContainText(reply, { timeout: 20_000 });
  await expect(failure.getByRole('cell').nth(2)).toHaveText(/Error \(\d+\): .+\(Thread Send SMS\)$/);
  await expect(failure.getByRole('cell').nth(3)).toHaveText('1');
  await expect(failure.getByRole('cell').nth(4)).toHaveText(/^\d\d:\d\d:\d\d$/);
  await expect(sent.getByRole('row', { name: /\+447700900222/ })).toHaveCount(0);

  // Another that fails is dropped by the operator.
  await authorise(request, baseURL!, 'Third from table 3');
  const third = failed.getByRole('row', { name: /\+447700900333/ });
  await expect(third).toContainText(reply, { timeout: 20_000 });
  await third.getByRole('button', { name: 'Remove' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }).click();
  await expect(third).toHaveCount(0);

  // The modem takes SMS again; Retry sends the first failure at once.
  rmSync(join(modemFolder, 'sent'), { force: true });
  mkdirSync(join(modemFolder, 'sent'));
  await failure.getByRole('button', { name: 'Retry' }).click();
  await expect(sent.getByRole('row', { name: /\+447700900222/ })).toContainText(reply, { timeout: 20_000 });
  await expect(failure).toHaveCount(0);
  await expect(sent.getByRole('row', { name: /\+447700900333/ })).toHaveCount(0);

  const logs = join(zebConsole.home, 'Conf', 'Logs');
  const errorLog = readdirSync(logs).find((name) => name.endsWith(' - Error Log.ini'));
  expect(errorLog).toBeTruthy();
  expect(readFileSync(join(logs, errorLog!), 'latin1')).toContain('Could not send SMS - ');
});
