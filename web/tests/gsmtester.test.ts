// ZebGsmTester's page against the virtual modem and a serial device that
// answers nothing: the scan, saving the chosen modem, the inbox of each
// memory, delete and the test SMS.
import { readIni, zebconfPath } from './helpers/home';
import { expect, sentThroughVirtualModem, test } from './fixtures/tools';

test.use({
  tool: 'zebgsmtester',
  silentPort: true,
  toolArgs: ['--answer-timeout-ms', '100'],
  seed: {
    incoming: [
      { number: '+447700900001', text: 'First on the SIM', memory: 'SM' },
      { number: '+447700900002', text: 'Second on the SIM', memory: 'SM' },
      { number: '+447700900003', text: 'Kept in the phone', memory: 'ME' },
    ],
  },
});

test('a silent port is given up and shown un-successful; the scan ends', async ({ page, zebTool }) => {
  await page.goto('/');
  // The browser shows the caption's four blanks as one.
  await expect(page).toHaveTitle(/^ZEB GSM - \d+\.\d+\.\d+\.\d+ \S+ Version \d+\.\d+ Build \d+/);
  await expect(page.getByRole('heading', { name: 'GSM Divice Compatibility Tester' })).toBeVisible();
  const ports = page.getByRole('group', { name: 'Select COM ports to test' });
  await ports.getByLabel(zebTool.silentPort!).check();
  await page.getByRole('button', { name: 'Run GSM Setup' }).click();
  const modems = page.getByRole('listbox', { name: 'Modems' });
  await expect(modems.getByRole('option')).toHaveText([`${zebTool.silentPort} - un-successful`]);
  await expect(page.getByRole('button', { name: 'Run GSM Setup' })).toBeEnabled();
});

test('scan, choose the modem, read both memories, delete one and send the test SMS', async ({ page, zebTool }) => {
  await page.goto('/');
  const ports = page.getByRole('group', { name: 'Select COM ports to test' });
  await ports.getByLabel('virtual').check();
  await ports.getByLabel(zebTool.silentPort!).check();
  await page.getByRole('button', { name: 'Run GSM Setup' }).click();
  const modems = page.getByRole('listbox', { name: 'Modems' });
  await expect(modems.getByRole('option')).toHaveText(['Gammu - virtual @ 115200 bandrate']);
  await expect(page.getByRole('status', { name: 'Status' })).toHaveText('1 Modem(s) found');
  await expect(page.locator('[data-field="note"]')).toHaveText('Select your modem');

  await modems.getByRole('option').first().click();
  await expect(page.locator('[data-field="port"]')).toHaveText('virtual');
  await expect(page.locator('[data-field="baud_rate"]')).toHaveText('115200');
  await expect(page.locator('[data-field="data_bits"]')).toHaveText('8');
  await expect(page.locator('[data-field="parity"]')).toHaveText('N');
  const inbox = page.getByRole('table', { name: 'Message Inbox' });
  await expect(inbox.locator('tbody tr')).toHaveCount(2);
  await expect(inbox).toContainText('First on the SIM');
  await expect(page.getByRole('status', { name: 'Status' })).toHaveText('Finished');
  await expect(page.getByLabel('Log')).toContainText('2 Message(s) found');
  const saved = readIni(zebconfPath(zebTool.home)).SETUP;
  expect(saved).toMatchObject({
    ModemSet: '1',
    Manufacturer: 'Gammu',
    ComPort: 'virtual',
    BandRate: '115200',
    DataBits: '8',
    Parity: 'None',
    StopBits: '1',
  });

  await page.getByLabel('Select 1').check();
  await page.getByRole('button', { name: 'Delete' }).click();
  const question = page.getByRole('alertdialog', { name: 'Confirm' });
  await expect(question).toContainText('Delete selected message(s)?');
  await question.getByRole('button', { name: 'Yes' }).click();
  await expect(inbox.locator('tbody tr')).toHaveCount(1);
  await expect(inbox).toContainText('Second on the SIM');

  await page.getByRole('combobox').selectOption('Phone');
  await modems.getByRole('option').first().click();
  await expect(inbox.locator('tbody tr')).toHaveCount(1);
  await expect(inbox).toContainText('Kept in the phone');

  await page.getByLabel('Enter recipients phone number:').fill('+447700900999');
  await page.getByRole('button', { name: 'Send Message' }).click();
  const sent = page.getByRole('alertdialog', { name: 'ZEB Variro' });
  await expect(sent).toContainText('Message sent!');
  await sent.getByRole('button', { name: 'OK' }).click();
  await expect(page.getByLabel('Log')).toContainText('SMS Sent');
  expect(sentThroughVirtualModem(zebTool.home)).toBe(1);
});
