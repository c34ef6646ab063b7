// The GSM Modem tab's SIM PIN on a real console driving gammu's AT driver
// against the scripted AT modem (build/tests/zebscripted_modem) whose SIM
// asks for "1234": a wrong PIN is refused plainly and never tried again, the
// right one brings intake back without a restart, a kept PIN is never shown
// back and lives in a file of mode 0600, and it can be forgotten.
import type { Page } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

import { expect, test as base } from './fixtures/console';
import { readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';
import { openPanel } from './helpers/panels';
import { exited } from './helpers/processes';

const webDir = fileURLToPath(new URL('..', import.meta.url));

// The scripted modem runs for one test; its first line is its port.
const test = base.extend<{ atModem: { port: string } }>({
  atModem: async ({}, use) => {
    const tool = join(resolve(webDir, process.env.ZEB_BUILD_DIR ?? '../build'), 'tests', 'zebscripted_modem');
    const child: ChildProcess = spawn(tool, ['--pin', '1234', '--sms', '+447700900123', 'Locked out no more'], {
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    const port = await new Promise<string>((done, fail) => {
      createInterface({ input: child.stdout! }).once('line', (line) => done(line.replace(/^device /, '')));
      child.once('exit', (code) => fail(new Error(`zebscripted_modem exited (code ${code})`)));
    });
    await use({ port });
    child.stdin!.end();
    await exited(child);
  },
  prepareHome: async ({ atModem }, use) =>
    use(async (home: string) =>
      writeIni(
        zebconfPath(home),
        readyZebconf({ SETUP: { ComPort: atModem.port, BandRate: '115200', DataBits: '8', Parity: 'None', StopBits: '1' } }),
      ),
    ),
});
test.setTimeout(90_000);

async function openPinBox(page: Page) {
  await page.goto('/');
  await openPanel(page, 'System Setup');
  await page.getByRole('tab', { name: 'GSM Modem' }).click();
  return page.getByRole('region', { name: 'SIM PIN' });
}

async function enterPin(box: ReturnType<Page['getByRole']>, pin: string, keep: boolean) {
  await box.getByRole('button', { name: 'Enter PIN' }).click();
  const field = box.getByLabel('PIN', { exact: true });
  await expect(field).toHaveAttribute('type', 'password');
  await field.fill(pin);
  await box.getByRole('checkbox').setChecked(keep);
  await box.getByRole('button', { name: 'OK' }).click();
}

test('a refused PIN is said plainly and not tried again; the right one brings the SMS in and is kept unseen', async ({
  page,
  zebConsole,
}) => {
  const modem = page.getByRole('status', { name: 'Status line' }).getByLabel('Modem status');
  const box = await openPinBox(page);
  await expect(modem).toContainText('PIN needed', { timeout: 30_000 });
  await expect(box).toContainText('The SIM asks for its PIN');

  await enterPin(box, '0000', true);
  await expect(box.getByRole('alert')).toContainText('The SIM refused the PIN. It will not be tried again.', {
    timeout: 30_000,
  });
  await expect(box.getByRole('alert')).toContainText('Three wrong PINs lock the SIM');

  await enterPin(box, '0000', true);
  const refusal = page.getByRole('alertdialog');
  await expect(refusal).toContainText('The SIM refused this PIN before, so it is not tried again');
  await refusal.getByRole('button', { name: 'OK' }).click();
  await box.getByRole('button', { name: 'Cancel' }).click();

  await enterPin(box, '1234', true);
  await expect(modem).toContainText('connected', { timeout: 30_000 });
  await expect
    .poll(() => sql(zebConsole.home, "SELECT COUNT(*) FROM Messages WHERE Msg = 'Locked out no more'"), { timeout: 30_000 })
    .toBe('1');
  await expect(box).toContainText('A PIN is kept for this SIM.');
  await expect(box.getByRole('alert')).toHaveCount(0);
  // Shown nowhere: not in the box, not left in a field.
  await expect(box).not.toContainText('1234');
  expect(await page.locator('input').evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value))).not.toContain(
    '1234',
  );
  const kept = join(zebConsole.home, 'Data', 'modem-pin');
  expect(statSync(kept).mode & 0o777).toBe(0o600);

  await box.getByRole('button', { name: 'Forget the kept PIN' }).click();
  await expect(box).toHaveCount(0);
  expect(existsSync(kept)).toBe(false);
});
