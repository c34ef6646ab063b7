// The System Setup panel's "GSM Modem" tab on a real console: a stored port
// that is missing for the moment stays chosen and is saved as it is, the
// tab says the modem driver uses 8N1 and refuses another framing, and a
// named path that is no terminal is refused.
import type { Page } from '@playwright/test';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';

const master = 'KV7Lantro';
const byId = (home: string) => join(home, 'serial', 'by-id', 'usb-Huawei_E173-if00-port0');

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(
      zebconfPath(home),
      readyZebconf({ SETUP: { ComPort: byId(home), BandRate: '115200', DataBits: '7', Parity: 'None', StopBits: '1' } }),
    ),
  ),
});
test.setTimeout(60_000);

async function openModemTab(page: Page) {
  await page.goto('/');
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: 'GSM Modem' }).click();
  return page.getByRole('region', { name: 'Serial Port Settings' });
}

test('a missing port stays chosen and saved, and a stored framing the driver does not use is named', async ({
  page,
  zebConsole,
}) => {
  const settings = await openModemTab(page);
  const port = settings.getByLabel('COM Port');
  await expect(port).toHaveValue(byId(zebConsole.home));
  await expect(port.locator('option:checked')).toHaveText(`${byId(zebConsole.home)} (not present)`);
  await expect(settings.getByLabel('DataBits')).toHaveValue('8');
  await expect(settings.getByText('The modem driver uses 8 data bits, no parity and 1 stop bit (8N1).')).toBeVisible();
  await expect(settings.getByText(/The stored DataBits 7 are not used/)).toBeVisible();

  await settings.getByRole('button', { name: 'Save Settings' }).click();
  await expect
    .poll(() => readIni(zebconfPath(zebConsole.home)).SETUP)
    .toMatchObject({ ComPort: byId(zebConsole.home), DataBits: '8', Parity: 'None', StopBits: '1' });
  await expect(settings.getByText(/The stored DataBits 7 are not used/)).toHaveCount(0);
  await expect(port).toHaveValue(byId(zebConsole.home));
});

test('another framing or a path that is no terminal is refused with the reason and nothing is saved', async ({
  page,
  zebConsole,
}) => {
  const settings = await openModemTab(page);
  await settings.getByLabel('Parity').selectOption('Even');
  await expect(settings.getByText(/Other framings are not used by the modem/)).toBeVisible();
  await settings.getByRole('button', { name: 'Save Settings' }).click();
  const refusal = page.getByRole('alertdialog');
  await expect(refusal).toContainText('The modem driver always uses 8 data bits, no parity and 1 stop bit (8N1)');
  await refusal.getByRole('button', { name: 'OK' }).click();
  expect(readIni(zebconfPath(zebConsole.home)).SETUP.Parity).toBe('None');

  await settings.getByLabel('Parity').selectOption('None');
  await settings.getByLabel('Other port (path)').fill('/dev/null');
  await settings.getByRole('button', { name: 'Use this port' }).click();
  await expect(settings.getByLabel('COM Port')).toHaveValue('/dev/null');
  await settings.getByRole('button', { name: 'Save Settings' }).click();
  await expect(refusal).toContainText('"/dev/null" is not a serial port: no terminal device is there');
  await refusal.getByRole('button', { name: 'OK' }).click();
  expect(readIni(zebconfPath(zebConsole.home)).SETUP.ComPort).toBe(byId(zebConsole.home));
});
