// The console's status line shows the modem's state, live: a stored port
// that is not there shows "port not present" after the first poll, with the
// reason as its tooltip; once the operator saves the virtual modem, the
// line turns to "connected" with the signal, without a reload.
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

const master = 'KV7Lantro';
const unplugged = (home: string) => join(home, 'serial', 'by-id', 'usb-ZTE_MF190-if00');

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(
      zebconfPath(home),
      readyZebconf({ SETUP: { ComPort: unplugged(home), BandRate: '115200', DataBits: '8', Parity: 'None', StopBits: '1' } }),
    ),
  ),
});
test.setTimeout(60_000);

test('the status line shows a missing port, then the connected modem after a save', async ({ page, zebConsole }) => {
  await page.goto('/');
  const modem = page.getByRole('status', { name: 'Status line' }).getByLabel('Modem status');
  // The first poll runs 5 s after start-up.
  await expect(modem).toHaveText(/^Modem: port not present \(since \d{2}:\d{2}:\d{2}\)$/, { timeout: 20_000 });
  await expect(modem).toHaveAttribute('title', new RegExp(`^${unplugged(zebConsole.home)} - Error \\(3004\\): `));

  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: 'GSM Modem' }).click();
  const settings = page.getByRole('region', { name: 'Serial Port Settings' });
  await settings.getByLabel('COM Port').selectOption('virtual');
  await settings.getByRole('button', { name: 'Save Settings' }).click();

  await expect(modem).toHaveText(/^Modem: connected, signal (\d+%|N\/A) \(since \d{2}:\d{2}:\d{2}\)$/, {
    timeout: 30_000,
  });
});

test.describe('a home with the test phone and a slow rotation', () => {
  test.use({
    prepareHome: homeWith((home) =>
      writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', MSGInterval: '12' } })),
    ),
  });

  test('the status line shows the output, the queues and when the stack reaches the screen', async ({
    page,
    request,
    baseURL,
  }) => {
    await page.goto('/');
    const line = page.getByRole('status', { name: 'Status line' });
    await expect(line.getByLabel('Output status')).toHaveText('Output on: 800x600/Blue Whirl', { timeout: 20_000 });
    await expect(line.getByLabel('Queue status')).toHaveText('Awaiting 0 · Stack 0 · Stack empty');

    for (const text of ['one for the stack', 'two for the stack', 'three waits']) {
      const sent = await request.post(`${baseURL}/api/testphone/sms`, {
        data: { number: '+447700900123', text },
        headers: { Origin: baseURL! },
      });
      expect(sent.ok()).toBeTruthy();
    }
    await expect(line.getByLabel('Queue status')).toHaveText(/^Awaiting 3 · Stack 0/, { timeout: 30_000 });
    await page.getByRole('button', { name: 'Authorise', exact: true }).click();
    await page.getByRole('button', { name: 'Authorise', exact: true }).click();
    // One a minute: the second is up within two minutes.
    await expect(line.getByLabel('Queue status')).toHaveText(
      /^Awaiting 1 · Stack 2 · newest on screen by \d{2}:\d{2}( [AP]M)? \(in [12] min\)$/,
    );

    await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
    const prompt = page.getByRole('dialog', { name: 'Enter Password' });
    await prompt.getByLabel('Enter Password').fill(master);
    await prompt.getByRole('button', { name: 'OK' }).click();
    await page.getByLabel('Enable ZEB main output').uncheck();
    await expect(line.getByLabel('Output status')).toHaveText('Output off');
  });
});
