// The GSM link against a real console on the virtual modem (gammu's dummy
// phone): the test phone's SMS reach Messages within one poll, the System
// Setup panel's modem settings save values and test the connection, and the
// test phone refuses to work on another port.
import type { APIRequestContext, Locator, Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';

// A long rotation interval keeps arrived messages in the moderation list.
test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200', MSGInterval: '12' } })),
  ),
});
test.setTimeout(60_000);

const master = 'KV7Lantro';
const guest = '+447700900789';

async function sms(request: APIRequestContext, baseURL: string, text: string, number = guest) {
  return request.post(`${baseURL}/api/testphone/sms`, { data: { number, text }, headers: { Origin: baseURL } });
}

async function openSystemSetup(page: Page, tab: string): Promise<void> {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: tab }).click();
}

// "Test Connection" is disabled while a poll has the modem: a poll that
// starts between Playwright's check of the button and its click swallows the
// click, so it is made again until the console has been asked.
async function pressTestConnection(page: Page, settings: Locator): Promise<void> {
  const button = settings.getByRole('button', { name: 'Test Connection' });
  await expect(async () => {
    const asked = page.waitForRequest(
      (request) => request.method() === 'POST' && request.url().endsWith('/api/system/serial/test'),
      { timeout: 5_000 },
    );
    await Promise.all([asked, button.click()]);
  }).toPass({ timeout: 30_000 });
}

test('an SMS from the test phone is in Messages as "Auth" within one poll', async ({ request, baseURL, zebConsole }) => {
  const put = await sms(request, baseURL!, 'Rehearsal night');
  expect(put.ok(), await put.text()).toBeTruthy();
  // The first poll runs 5 s after start-up, the next ones every 15 s.
  await expect
    .poll(
      async () => {
        const answer = await request.get(`${baseURL}/api/moderation/awaiting`);
        const rows = (await answer.json()).rows as { Msg?: string; msg?: string }[];
        return rows.some((row) => JSON.stringify(row).includes('Rehearsal night'));
      },
      { timeout: 20_000 },
    )
    .toBe(true);
  expect(sql(zebConsole.home, "SELECT State FROM Messages WHERE Msg = 'Rehearsal night'")).toBe('Auth');
});

test('the test phone box sends an SMS that arrives for authorisation', async ({ page }) => {
  await page.goto('/');
  const box = page.getByRole('complementary', { name: 'Test phone' });
  await box.getByRole('button', { name: 'Show test phone' }).click();
  await box.getByLabel('From number').fill('+447700900111');
  await box.getByLabel('Text').fill('Hello from table 4');
  await box.getByRole('button', { name: 'Send to the console' }).click();
  await expect(box.getByLabel('Text')).toHaveValue('');
  // The console reads it at once (the box says it waits until then, too
  // briefly to be seen here) and the box says it was read.
  const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
  await expect(awaiting.getByRole('row', { name: /Hello from table 4/ })).toBeVisible({ timeout: 30_000 });
  await expect(box).toContainText('Read by the console.');
  await expect(box.getByRole('status')).toHaveCount(0);
});

test('the modem tab saves values, keeps letters out of the venue number and tests the connection', async ({
  page,
  zebConsole,
}) => {
  await page.goto('/');
  await openSystemSetup(page, 'GSM Modem');
  const settings = page.getByRole('region', { name: 'Serial Port Settings' });
  const port = settings.getByLabel('COM Port');
  await expect(port.locator('option', { hasText: 'virtual' })).toHaveCount(1);
  await expect(port).toHaveValue('virtual');
  await expect(settings.getByLabel('Bandrate')).toHaveValue('115200');

  await settings.getByLabel('Bandrate').selectOption('57600');
  await settings.getByLabel('DataBits').selectOption('8');
  await settings.getByLabel('Parity').selectOption('None');
  await settings.getByLabel('StopBits').selectOption('1');
  const number = settings.getByLabel('ZEB Variro Number');
  await number.fill('');
  await number.pressSequentially('07 777 abc');
  await expect(number).toHaveValue('07 777 ');
  await settings.getByRole('button', { name: 'Save Settings' }).click();
  await expect
    .poll(() => readIni(zebconfPath(zebConsole.home)).SETUP)
    .toMatchObject({ ComPort: 'virtual', BandRate: '57600', DataBits: '8', Parity: 'None', StopBits: '1', Number: '07 777', RunConf: '0' });

  await pressTestConnection(page, settings);
  const answer = page.getByRole('alertdialog');
  await expect(answer).toContainText('Connection successful', { timeout: 20_000 });
  const shown = page.getByRole('region', { name: 'Connection Test' });
  await expect(shown.getByLabel('Manufacturer')).not.toHaveValue('');
  await expect(shown.getByLabel('IMEI')).not.toHaveValue('');
  await expect(shown.getByLabel('Send Delay')).toHaveValue(/^\d+(\.\d+)?$/);
  await expect(shown.getByText(/^Signal Strength \(-?\d+%\)$/)).toBeVisible();
  await answer.getByRole('button', { name: 'OK' }).click();
  await expect(settings.getByRole('button', { name: 'Test Connection' })).toBeEnabled();

  await page.getByRole('tab', { name: 'SMS Queue' }).click();
  await expect(page.getByRole('table', { name: 'SMS sent this session' }).getByRole('columnheader')).toHaveText([
    'User Number',
    'MSG',
  ]);
});

test('the test phone refuses while another port is in use, and bad input gets a clear error', async ({
  page,
  request,
  baseURL,
}) => {
  const bad = await sms(request, baseURL!, 'hi', 'not a number');
  expect(bad.status()).toBe(400);

  await page.goto('/');
  await openSystemSetup(page, 'GSM Modem');
  const settings = page.getByRole('region', { name: 'Serial Port Settings' });
  await settings.getByLabel('COM Port').selectOption('');
  await pressTestConnection(page, settings);
  const refusal = page.getByRole('alertdialog');
  await expect(refusal).toContainText('Select a serial port');
  await refusal.getByRole('button', { name: 'OK' }).click();

  // The serial settings record changes only when a port is applied; with a
  // real port chosen the test phone is off.
  const ports = await settings.getByLabel('COM Port').locator('option').allTextContents();
  const real = ports.find((name) => name && name !== 'virtual');
  test.skip(!real, 'this machine has no serial port besides the virtual modem');
  await settings.getByLabel('COM Port').selectOption(real!);
  await settings.getByRole('button', { name: 'Save Settings' }).click();
  await expect.poll(async () => (await sms(request, baseURL!, 'hi')).status()).toBe(409);
  const answer = await sms(request, baseURL!, 'hi');
  expect((await answer.json()).error).toContain('virtual');
});
