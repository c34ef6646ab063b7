// The SMS campaigns against a real console on the virtual modem: the
// riraZEZA editor makes a tag that answers a guest through the test phone,
// the automatic replies box stores its switches and texts, and a guest who
// joins a zivudiVEVE group by SMS appears in the group's export.
import type { APIRequestContext, Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200' } })),
  ),
});
test.setTimeout(90_000);

const master = 'KV7Lantro';
const guest = '+447700900789';

const sms = (request: APIRequestContext, baseURL: string, text: string) =>
  testPhoneSms(request, baseURL, guest, text);

async function openPanel(page: Page, panel: string, tab: string): Promise<void> {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: panel, exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: tab }).click();
}

async function answer(page: Page, text: string, button: string): Promise<void> {
  const dialog = page.getByRole('alertdialog').filter({ hasText: text });
  await dialog.getByRole('button', { name: button }).click();
  await expect(dialog).toHaveCount(0);
}

test('a tag made in the editor answers a guest, and the reply is on the test phone and in the sent list', async ({
  page,
  request,
  baseURL,
  zebConsole,
}) => {
  await page.goto('/');
  await openPanel(page, 'Manager', 'riraZEZA and SMS responces');
  const box = page.getByRole('group', { name: 'riraZEZA' });
  await expect(box.getByLabel('Tag Word')).toBeDisabled();
  await box.getByRole('button', { name: 'Add' }).click();
  // Keys typed before "Add" has opened the editor go nowhere.
  await expect(box.getByLabel('Tag Word')).toBeEditable();
  await box.getByLabel('Tag Word').pressSequentially('Piz-za!');
  await expect(box.getByLabel('Tag Word')).toHaveValue('Pizza');
  await expect(box.getByLabel('Active')).toBeChecked();
  await expect(box.getByText('On with an empty text: an empty SMS is sent')).toBeVisible();
  await box.getByLabel('Tag Back Message').fill('Free slice at the bar');
  await expect(box.getByText('On with an empty text')).toHaveCount(0);
  await expect(box.getByText('Chars left: 139 of 160')).toBeVisible();
  await expect(box.getByLabel('Limit Wins')).toBeDisabled();
  await box.getByLabel('Chance Win').check();
  await expect(box.getByLabel('Limit Wins')).toBeEnabled();
  await box.getByLabel('Chance Win').uncheck();
  await box.getByLabel('Limit responces').fill('2');
  await box.getByRole('button', { name: 'Save' }).click();
  const grid = box.getByRole('table', { name: 'riraZEZA words' });
  await expect(grid.getByRole('row', { name: 'Pizza' })).toBeVisible();
  await expect(box.getByRole('button', { name: 'Save' })).toBeDisabled();
  expect(sql(zebConsole.home, "SELECT Reply || '|' || ReplyLimit || '|' || Active FROM riraZEZA")).toBe(
    'Free slice at the bar|2|1',
  );

  await sms(request, baseURL!, 'PIZZA');
  const phone = page.getByRole('complementary', { name: 'Test phone' });
  await phone.getByRole('button', { name: 'Show test phone' }).click();
  // The first poll runs 5 s after start-up; the reply leaves 4 s after it is queued.
  await expect(phone.getByRole('list', { name: 'Sent by the console' })).toContainText(
    `${guest}: Free slice at the bar`,
    { timeout: 40_000 },
  );
  expect(sql(zebConsole.home, 'SELECT RepliesSend FROM riraZEZA')).toBe('1');

  await page.getByRole('button', { name: 'Close Manager' }).click();
  await openPanel(page, 'System Setup', 'riraZEZA Sent');
  await expect(page.getByRole('table', { name: 'riraZEZA replies sent' }).getByRole('row', { name: `${guest} Pizza` })).toBeVisible();
});

test('Edit and Cancel drop a change, Delete asks first, and an edit left open is saved when the panel is opened again', async ({
  page,
  zebConsole,
}) => {
  await page.goto('/');
  await openPanel(page, 'Manager', 'riraZEZA and SMS responces');
  const box = page.getByRole('group', { name: 'riraZEZA' });
  const grid = box.getByRole('table', { name: 'riraZEZA words' });
  await box.getByRole('button', { name: 'Add' }).click();
  await box.getByLabel('Tag Word').fill('Quiz');
  await box.getByRole('button', { name: 'Save' }).click();
  await expect(grid.getByRole('row', { name: 'Quiz' })).toBeVisible();

  await box.getByRole('button', { name: 'Edit' }).click();
  await box.getByLabel('Tag Word').fill('Trivia');
  await box.getByRole('button', { name: 'Cancel' }).click();
  await expect(box.getByLabel('Tag Word')).toHaveValue('Quiz');

  await box.getByRole('button', { name: 'Delete' }).click();
  await answer(page, 'Delete The riraZEZA word??', 'No');
  await expect(grid.getByRole('row', { name: 'Quiz' })).toBeVisible();

  await box.getByRole('button', { name: 'Edit' }).click();
  await box.getByLabel('Tag Back Message').fill('Answer at the bar');
  await expect.poll(() => sql(zebConsole.home, 'SELECT Reply FROM riraZEZA')).toBe(''); // not saved yet
  await page.reload();
  // Opening a guarded panel posts the pending edits (CommitPendingEdits).
  await openPanel(page, 'Manager', 'riraZEZA and SMS responces');
  await expect(box.getByLabel('Tag Back Message')).toHaveValue('Answer at the bar');
  await expect(box.getByRole('button', { name: 'Save' })).toBeDisabled();
  expect(sql(zebConsole.home, 'SELECT Reply FROM riraZEZA')).toBe('Answer at the bar');
  await box.getByRole('button', { name: 'Delete' }).click();
  await answer(page, 'Delete The riraZEZA word??', 'Yes');
  await expect(grid.getByRole('row')).toHaveCount(1); // the header
});

test('a tag left in edit mode is saved by a voting action and by the Manager panel\'s X, which also saves the serial settings', async ({
  page,
  zebConsole,
}) => {
  await page.goto('/');
  await openPanel(page, 'Manager', 'riraZEZA and SMS responces');
  const box = page.getByRole('group', { name: 'riraZEZA' });
  await box.getByRole('button', { name: 'Add' }).click();
  await box.getByLabel('Tag Word').fill('Quiz');
  await box.getByLabel('Tag Back Message').fill('Answer at the bar');
  await expect.poll(() => sql(zebConsole.home, 'SELECT COUNT(*) FROM riraZEZA')).toBe('0');
  // Refused (no vote is set), but the edits are posted first.
  await page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Show Voting Results' }).click();
  await answer(page, 'You have not set up the voting yet', 'OK');
  await expect.poll(() => sql(zebConsole.home, "SELECT Reply FROM riraZEZA WHERE castWORD = 'Quiz'")).toBe(
    'Answer at the bar',
  );
  await expect(box.getByRole('button', { name: 'Save' })).toBeDisabled();

  await box.getByRole('button', { name: 'Edit' }).click();
  await box.getByLabel('Tag Back Message').fill('Ask at the bar');
  expect(readIni(zebconfPath(zebConsole.home)).SETUP.PinCheck).toBeUndefined();
  await page.getByRole('button', { name: 'Close Manager' }).click();
  await expect(page.getByRole('heading', { name: 'Messages', exact: true })).toBeVisible();
  expect(sql(zebConsole.home, 'SELECT Reply FROM riraZEZA')).toBe('Ask at the bar');
  // "Save Settings": the serial settings the console holds, stored.
  expect(readIni(zebconfPath(zebConsole.home)).SETUP.PinCheck).toBe('0');
  expect(readIni(zebconfPath(zebConsole.home)).SETUP.ComPort).toBe('virtual');
});

test('the automatic replies box takes its switches on Save and warns of an empty text', async ({ page, zebConsole }) => {
  await page.goto('/');
  await openPanel(page, 'Manager', 'riraZEZA and SMS responces');
  const box = page.getByRole('group', { name: 'Outgoing SMS for received messages' });
  const banned = box.getByLabel('Send banned SMS message');
  await expect(banned).toBeDisabled();
  await box.getByRole('button', { name: 'Edit' }).click();
  await banned.check();
  await expect(box.getByText('On with an empty text: an empty SMS is sent')).toBeVisible();
  await box.getByLabel('Banned SMS text').fill('You are banned from the screen');
  await expect(box.getByText('On with an empty text')).toHaveCount(0);
  await expect(box.getByText('Chars left: 130 of 160')).toBeVisible();
  expect(sql(zebConsole.home, 'SELECT SendBannedMsg FROM Setup')).toBe('0');
  await box.getByRole('button', { name: 'Save' }).click();
  await expect(banned).toBeDisabled();
  await expect
    .poll(() => sql(zebConsole.home, "SELECT SendBannedMsg || '|' || BannedSMSMsg || '|' || SendAuthorisedMsg FROM Setup"))
    .toBe('1|You are banned from the screen|0');
  await page.reload();
  await openPanel(page, 'Manager', 'riraZEZA and SMS responces');
  await expect(box.getByLabel('Send banned SMS message')).toBeChecked();
  await expect(box.getByLabel('Banned SMS text')).toHaveValue('You are banned from the screen');
});

test('a guest who joins a group by SMS is in its export; the tab refuses reserved names and an empty keyword', async ({
  page,
  request,
  baseURL,
  zebConsole,
}) => {
  await page.goto('/');
  await openPanel(page, 'Manager', 'zivudiVEVE');
  await expect(page.getByText('groupCASTs are a way of user signing up for SMS mailing lists')).toBeVisible();
  const name = page.getByLabel('New group name');
  await name.pressSequentially('Happy-Hour');
  await expect(name).toHaveValue('HappyHour');
  await page.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(name).toHaveValue('');
  await name.fill('Stop');
  await page.getByRole('button', { name: 'Add', exact: true }).click();
  await answer(page, 'This is a reserved keywork', 'OK');

  const grid = page.getByRole('table', { name: 'Groups' });
  await expect(grid.getByLabel('Group Name HappyHour')).toBeVisible();

  const join = page.getByLabel('Join Group Keyword');
  await expect(join).toHaveValue('JoinGroup');
  await join.fill('Join');
  await expect.poll(() => readIni(zebconfPath(zebConsole.home)).SETUP.JoinGroup).toBe('Join');
  await join.fill('');
  await join.blur();
  await answer(page, 'You must enter a Keyword', 'OK');
  await expect(join).toHaveValue('Join');
  expect(readIni(zebconfPath(zebConsole.home)).SETUP.JoinGroup).toBe('Join');

  await sms(request, baseURL!, 'JOIN happyhour');
  await expect(grid.getByRole('row', { name: /1$/ })).toBeVisible({ timeout: 30_000 });
  // With a guest in the database the exports work, and need a group chosen.
  await page.getByRole('button', { name: 'Export selected group database' }).click();
  await answer(page, 'Please select a Group', 'OK');

  await grid.getByLabel('Group Name HappyHour').click();
  await page.getByRole('button', { name: 'Export selected group database' }).click();
  const dialog = page.getByRole('dialog', { name: 'Save As' });
  await expect(dialog.getByLabel('File name')).toHaveValue('ZEB_Mobile_User_Group_HappyHour');
  const downloading = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Save' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('ZEB_Mobile_User_Group_HappyHour.csv');
  expect(await readFile((await download.path())!, 'utf8')).toBe(`User Number,Group Name\r\n${guest},HappyHour\r\n`);

  // A rename follows the rules of "Add".
  const cell = grid.getByLabel('Group Name HappyHour');
  await cell.fill('Stop');
  await cell.press('Enter');
  await answer(page, 'This is a reserved keywork', 'OK');
  await expect(cell).toHaveValue('HappyHour');
  await cell.fill('');
  await cell.pressSequentially('Late, "Hour"');
  await expect(cell).toHaveValue('LateHour');
  await cell.press('Enter');
  await expect(grid.getByLabel('Group Name LateHour')).toBeVisible();
  expect(sql(zebConsole.home, 'SELECT GroupName FROM GroupNames')).toBe('LateHour');
  await page.getByRole('button', { name: 'Export all groups database' }).click();
  const all = page.waitForEvent('download');
  await page.getByRole('dialog', { name: 'Save As' }).getByRole('button', { name: 'Save' }).click();
  expect(await readFile((await (await all).path())!, 'utf8')).toBe(`Users Number,Group Name\r\n${guest},LateHour\r\n`);

  await page.getByRole('button', { name: 'Remove selected group' }).click();
  await answer(page, 'Are you sure you wish to delete this group and all its users?', 'Yes');
  await expect(grid.getByRole('row')).toHaveCount(1);
  expect(sql(zebConsole.home, 'SELECT COUNT(*) FROM UserGroups')).toBe('0');
});
