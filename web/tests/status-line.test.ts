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
