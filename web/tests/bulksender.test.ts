// ZebBulkSender's page against the virtual modem: choosing guests, sending,
// the counts, the logs tab, and the refusal while another program drives the
// modem, and the resume of a send cut off by a crash.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

import { expect, sentThroughVirtualModem, test } from './fixtures/tools';

const virtualModem = {
  ComPort: 'virtual',
  BandRate: '115200',
  DataBits: '8',
  Parity: 'None',
  StopBits: '1',
};

test.use({
  tool: 'zebbulksender',
  seed: {
    sessions: ['Friday', 'Saturday'],
    guests: [
      { number: '+447700900001', session: 'Friday' },
      { number: '+447700900002', session: 'Friday', banned: true },
      { number: '+447700900003', session: 'Saturday' },
      { number: '+447700900004', session: 'Saturday' },
    ],
    groups: { Quiz: ['+447700900001', '+447700900002'] },
    zebconf: { SETUP: virtualModem },
  },
});

const status = (page: import('@playwright/test').Page, panel: number) =>
  page.getByRole('status', { name: 'Status' }).locator(`[data-panel="${panel}"]`);

test('all guests who are not banned get the text, and the logs tab shows the run', async ({ page, zebTool }) => {
  await page.goto('/');
  await expect(page).toHaveTitle(/^SMS Sender \d+\.\d+\.\d+\.\d+$/);
  await expect(page.getByRole('heading', { name: 'ZebBulkSender' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Send Message' })).toBeDisabled();

  await page.getByLabel('Session').selectOption('** All **');
  await expect(page.getByText('Numbers Found : 3')).toBeVisible();
  await expect(status(page, 0)).toHaveText('No. of numbers: 3');
  const box = page.getByLabel('The Text Message');
  await expect(box).toHaveValue(' TxT STOP Opt Out');
  await box.fill('Happy hour till ten!');
  await expect(status(page, 1)).toHaveText('Char. 20/160');

  await page.getByRole('button', { name: 'Send Message' }).click();
  await expect(status(page, 2)).toHaveText('3/3 Sent     0/3 Failed');
  await expect(status(page, 0)).toHaveText('Disconnected');
  await expect(page.getByRole('button', { name: 'Send Message' })).toBeEnabled();
  await expect(page.getByRole('button', { name: 'Abort Sending' })).toBeDisabled();
  expect(sentThroughVirtualModem(zebTool.home)).toBe(3);

  await page.getByRole('tab', { name: 'Logs' }).click();
  await page.getByRole('option', { name: /Event_Log\.ini$/ }).click();
  const log = page.locator('dl.info').last();
  await expect(log.locator('[data-field="session"]')).toHaveText('** All **');
  await expect(log.locator('[data-field="total"]')).toHaveText('3');
  await expect(log.locator('[data-field="sent"]')).toHaveText('3');
  await expect(log.locator('[data-field="failed"]')).toHaveText('0');
  await expect(page.getByLabel('Message Sent')).toHaveValue('Happy hour till ten!');
});

test('a group send includes its banned member; an empty text is refused', async ({ page, zebTool }) => {
  await page.goto('/');
  await page.getByLabel('Group').selectOption('Quiz');
  const box = page.getByLabel('The Text Message');
  await expect(box).toHaveValue('TXT "LeaveGroup Quiz" 2STOP');
  await expect(page.getByLabel('Session')).toHaveValue('');

  await box.fill('   ');
  await page.getByRole('button', { name: 'Send Message' }).click();
  const dialog = page.getByRole('alertdialog');
  await expect(dialog).toContainText('You must add a message!');
  await dialog.getByRole('button', { name: 'OK' }).click();
  expect(sentThroughVirtualModem(zebTool.home)).toBe(0);

  await box.fill('Quiz starts at nine');
  await page.getByRole('button', { name: 'Send Message' }).click();
  await expect(status(page, 2)).toHaveText('2/2 Sent     0/2 Failed');
  expect(sentThroughVirtualModem(zebTool.home)).toBe(2);
});

test('a date range that selects nobody leaves nothing to send', async ({ page }) => {
  await page.goto('/');
  await page.getByLabel('Session').selectOption('Saturday');
  await expect(page.getByText('Numbers Found : 2')).toBeVisible();
  await page.getByLabel('Enable data search').check();
  await page.getByLabel('Start date').fill('2030-01-02');
  await page.getByLabel('End date').fill('2030-01-01');
  await page.getByRole('button', { name: 'Update date search' }).click();
  await expect(page.getByText('Numbers Found : 0')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Send Message' })).toBeDisabled();
});

test('while another program drives the modem nothing is sent, and the next try goes out', async ({ page, zebTool }) => {
  // The run first asks the holder to let go and waits for it a while.
  test.setTimeout(60_000);
  // flock(1) holds the port's lock as the console does, but honours no request.
  const holder = spawn('flock', ['--exclusive', join(zebTool.home, 'Data', 'virtual-modem'), 'cat'], {
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  const released = new Promise((done) => holder.once('exit', done));
  try {
    await page.goto('/');
    await page.getByLabel('Session').selectOption('Friday');
    await page.getByLabel('The Text Message').fill('Doors open at eight');
    await page.getByRole('button', { name: 'Send Message' }).click();
    const dialog = page.getByRole('alertdialog', { name: 'ZEBMobileSMSSender' });
    await expect(dialog).toContainText('in use by another program', { timeout: 30_000 });
    // The request it left names the port.
    expect(readdirSync(join(zebTool.home, 'Data', 'port-requests'))).toEqual(['virtual.request']);
    await dialog.getByRole('button', { name: 'OK' }).click();
    expect(sentThroughVirtualModem(zebTool.home)).toBe(0);
  } finally {
    holder.stdin!.end();
    await released;
  }
  await page.getByRole('button', { name: 'Send Message' }).click();
  await expect(status(page, 2)).toHaveText('1/1 Sent     0/1 Failed');
  expect(sentThroughVirtualModem(zebTool.home)).toBe(1);
});

// The journal as a kill leaves it: the first guest sent, the second cut off
// during its send, the third not reached.
const journalScript = `
import sqlite3, sys
home = sys.argv[1]
numbers = [row[0] for row in sqlite3.connect(home + '/Data/zeb.db').execute('SELECT UserNumber FROM Numbers ORDER BY ID')]
journal = sqlite3.connect(home + '/SMS Logs/bulk-journal.db')
journal.executescript("""
CREATE TABLE JournalRun (Id INTEGER PRIMARY KEY, Text TEXT NOT NULL, Session TEXT NOT NULL, Started TEXT NOT NULL);
CREATE TABLE JournalRecipients (Position INTEGER PRIMARY KEY, Number TEXT NOT NULL, State TEXT NOT NULL, Failure TEXT NOT NULL DEFAULT '');
""")
journal.execute("INSERT INTO JournalRun VALUES (1, 'Doors open at eight', '** All **', '2027-01-03 21:30:00.000')")
for position, (number, state) in enumerate(zip([numbers[0], numbers[2], numbers[3]], ['sent', 'sending', 'waiting'])):
    journal.execute('INSERT INTO JournalRecipients (Position, Number, State) VALUES (?, ?, ?)', (position, number, state))
journal.commit()
`;

test.describe('a send cut off by a crash', () => {
  test.use({
    // A function is taken for a fixture: this one hands the preparation over.
    prepareToolHome: async ({}, use) => {
      await use(async (home: string) => {
        mkdirSync(join(home, 'SMS Logs'), { recursive: true });
        execFileSync('python3', ['-c', journalScript, home]);
      });
    },
  });

  test('the page offers the rest of the run, and Resume texts only the guests not reached', async ({
    page,
    zebTool,
  }) => {
    await page.goto('/');
    await expect(page.getByRole('note', { name: 'Unfinished send' })).toHaveText(
      'The send of 03/01/2027 21:30 ("Doors open at eight") did not finish: 2 of 3 guests have not had it. ' +
        'Resume sends it to them only.',
    );
    await page.getByRole('button', { name: 'Resume (2 left)' }).click();
    await expect(status(page, 2)).toHaveText('3/3 Sent     0/3 Failed');
    await expect(page.getByRole('note', { name: 'Unfinished send' })).toHaveCount(0);
    await expect(page.getByRole('button', { name: /^Resume/ })).toHaveCount(0);
    expect(sentThroughVirtualModem(zebTool.home)).toBe(2);
  });
});
