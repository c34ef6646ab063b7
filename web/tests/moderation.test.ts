// The message panel's moderation tabs against a real console: guests' SMS
// arrive through the test phone (the dummy modem) and the page follows the
// console's notices without a reload.
import type { APIRequestContext, Page } from '@playwright/test';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { readIni } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

const guest = '+447700900123';

// A configured home (shipped files seeded by --demo, which keeps these
// settings): no first-start dialogs, the test phone as modem, and a
// rotation interval of 60 s so authorised messages wait in the stack while
// the test looks at them.
async function configuredHome(home: string): Promise<void> {
  await mkdir(join(home, 'Conf'), { recursive: true });
  const lines = [
    '[SETUP]',
    'RunConf=0',
    'ATT=1',
    'AutoSession=1',
    'ComPort=virtual',
    'MSGInterval=12',
    '[STYLE]',
    'MessageTemplate=800x600\\Blue Whirl\\6 MSG.htm',
    'QuickTemplate=800x600\\Blue Circles\\1 MSG.htm',
    'VoteTemplate=800x600\\Blue Circles\\6 votes.htm',
    'PhotoTemplate=800x600\\Blue Circles\\photo-split.htm',
    'PhotoShowTemplate=800x600\\Blue Circles\\photo-split.htm',
  ];
  await writeFile(join(home, 'Conf', 'zebconf.ini'), lines.join('\r\n') + '\r\n');
}

test.use({
  consoleArgs: ['--demo'],
  // A function option is handed over through a fixture of its own.
  prepareHome: async ({}, use) => use(configuredHome),
});

test.setTimeout(60_000);

const sms = (request: APIRequestContext, baseURL: string, text: string) =>
  testPhoneSms(request, baseURL, guest, text);

const awaitingGrid = (page: Page) => page.getByRole('table', { name: 'Messages awaiting authorisation' });
const stackGrid = (page: Page) => page.getByRole('table', { name: 'Message stack' });
const tab = (page: Page, caption: RegExp) => page.getByRole('tab', { name: caption });
const memo = (page: Page) => page.locator('textarea[name="MsgDBMemo"]');

// The message arrives (the poller reads the test phone every few seconds).
async function arrived(page: Page, text: string): Promise<void> {
  await expect(awaitingGrid(page).getByRole('row', { name: new RegExp(text) })).toBeVisible({ timeout: 30_000 });
}

async function openMessages(page: Page): Promise<void> {
  await page.goto('/');
  await expect(tab(page, /Authorise Messages/)).toBeVisible();
}

test('a message from the test phone appears on two browsers without a reload, and Enter authorises it', async ({
  page,
  browser,
  request,
  baseURL,
}) => {
  await openMessages(page);
  const tablet = await browser.newPage({ baseURL });
  await openMessages(tablet);
  await expect.poll(() => tab(page, /Authorise Messages/).textContent()).toBe(' Authorise Messages (0) ');

  await sms(request, baseURL!, 'Hello from table 4');
  await arrived(page, 'Hello from table 4');
  await arrived(tablet, 'Hello from table 4');
  await expect.poll(() => tab(page, /Authorise Messages/).textContent()).toBe(' Authorise Messages (1) ');
  await expect(page.getByLabel('Current message sender')).toContainText('USER: ');
  await expect(memo(page)).toHaveValue('Hello from table 4');

  await memo(page).click();
  await page.keyboard.press('Enter');

  await expect(awaitingGrid(page).getByRole('row', { name: /Hello from table 4/ })).toHaveCount(0);
  await expect(awaitingGrid(tablet).getByRole('row', { name: /Hello from table 4/ })).toHaveCount(0);
  await expect.poll(() => tab(tablet, /Message Stack/).textContent()).toBe(' Message Stack (1) ');
  await tab(tablet, /Message Stack/).click();
  await expect(stackGrid(tablet).getByRole('row', { name: /Hello from table 4/ })).toBeVisible();
  await tablet.close();
});

test('an edited message is authorised with its edit; Disregard and Ban User remove theirs', async ({
  page,
  request,
  baseURL,
}) => {
  await openMessages(page);
  await sms(request, baseURL!, 'helo evryone');
  await sms(request, baseURL!, 'spam spam');
  await sms(request, baseURL!, 'rude words');
  await arrived(page, 'rude words');
  await expect(awaitingGrid(page).getByRole('row')).toHaveCount(4); // the header row and three

  // The first message is current: edit it, then authorise.
  await expect(memo(page)).toHaveValue('helo evryone');
  await memo(page).fill('hello everyone');
  await page.getByRole('button', { name: 'Authorise', exact: true }).click();
  await tab(page, /Message Stack/).click();
  await expect(stackGrid(page).getByRole('row', { name: /hello everyone/ })).toBeVisible();
  await expect(stackGrid(page).getByRole('row', { name: /helo evryone/ })).toHaveCount(0);

  // An edit followed by Disregard is lost with the message.
  await tab(page, /Authorise Messages/).click();
  await awaitingGrid(page).getByRole('row', { name: /spam spam/ }).click();
  await memo(page).fill('edited spam');
  await page.getByRole('button', { name: 'Disregard', exact: true }).click();
  await expect(awaitingGrid(page).getByRole('row', { name: /spam spam/ })).toHaveCount(0);

  await expect(memo(page)).toHaveValue('rude words');
  // A ban asks first, naming the user; No leaves the message where it is.
  const sender = (await page.getByLabel('Current message sender').locator('.sender-name').textContent()) ?? '';
  expect(sender).not.toBe('');
  await page.getByRole('button', { name: 'Ban User', exact: true }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText(`Ban ${sender}?`);
  await question.getByRole('button', { name: 'No' }).click();
  await expect(awaitingGrid(page).getByRole('row', { name: /rude words/ })).toBeVisible();
  await page.getByRole('button', { name: 'Ban User', exact: true }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }).click();
  await expect(awaitingGrid(page).getByRole('row')).toHaveCount(1);
  await expect.poll(() => tab(page, /Authorise Messages/).textContent()).toBe(' Authorise Messages (0) ');

  await tab(page, /Message Stack/).click();
  await expect(stackGrid(page).getByRole('row')).toHaveCount(2);
  await expect(stackGrid(page).getByRole('row', { name: /edited spam|rude words/ })).toHaveCount(0);

  // Nothing left to act on.
  await tab(page, /Authorise Messages/).click();
  await page.getByRole('button', { name: 'Authorise', exact: true }).click();
  await expect(page.getByRole('alertdialog')).toContainText('You must select a message first');
});

test('a message dealt with on another browser leaves this one with no current message, and its edit is refused', async ({
  page,
  browser,
  request,
  baseURL,
}) => {
  await openMessages(page);
  const tablet = await browser.newPage({ baseURL });
  await openMessages(tablet);
  await sms(request, baseURL!, 'first in line');
  await sms(request, baseURL!, 'second in line');
  for (const p of [page, tablet]) await arrived(p, 'second in line');
  await expect(memo(page)).toHaveValue('first in line');

  // The tablet disregards the message this browser shows: nothing else becomes current here.
  await tablet.getByRole('button', { name: 'Disregard', exact: true }).click();
  await expect(awaitingGrid(page).getByRole('row', { name: /first in line/ })).toHaveCount(0);
  await expect(memo(page)).toHaveValue('');
  await expect(memo(page)).toBeDisabled();
  await expect(page.getByRole('status').filter({ hasText: 'This message was dealt with elsewhere: choose another' })).toBeVisible();
  await expect(awaitingGrid(page).locator('tr[aria-selected="true"]')).toHaveCount(0);
  await awaitingGrid(page).focus();
  await page.keyboard.press('Enter');
  const refusal = page.getByRole('alertdialog');
  await expect(refusal).toContainText('You must select a message first');
  await refusal.getByRole('button', { name: 'OK' }).click();
  await expect(awaitingGrid(page).getByRole('row', { name: /second in line/ })).toBeVisible();
  await expect.poll(() => tab(page, /Message Stack/).textContent()).toBe(' Message Stack (0) ');

  // An edit whose message goes while the Authorise is on its way is refused, not posted.
  await awaitingGrid(page).getByRole('row', { name: /second in line/ }).click();
  await memo(page).fill('second, edited');
  let release!: () => void;
  const released = new Promise<void>((done) => (release = done));
  await page.route('**/api/moderation/authorise', async (route) => {
    await released;
    await route.continue();
  });
  const sent = page.waitForRequest('**/api/moderation/authorise');
  await page.getByRole('button', { name: 'Authorise', exact: true }).click();
  await sent;
  await expect(memo(tablet)).toHaveValue('second in line');
  await tablet.getByRole('button', { name: 'Disregard', exact: true }).click();
  await expect(awaitingGrid(tablet).getByRole('row', { name: /second in line/ })).toHaveCount(0);
  release();
  await expect(page.getByRole('alertdialog')).toContainText(
    'The message you edited is no longer waiting for authorisation: it was dealt with elsewhere, and your edit was not posted',
  );
  await expect.poll(() => tab(page, /Message Stack/).textContent()).toBe(' Message Stack (0) ');
  await tablet.close();
});

test('deleting from the message stack (double-click or the row\'s "Delete") asks "Delete Message?" first', async ({ page, request, baseURL }) => {
  await openMessages(page);
  await sms(request, baseURL!, 'queued for the screen');
  await arrived(page, 'queued for the screen');
  await page.getByRole('button', { name: 'Authorise', exact: true }).click();
  await tab(page, /Message Stack/).click();
  const row = stackGrid(page).getByRole('row', { name: /queued for the screen/ });
  await expect(row).toBeVisible();
  await expect(stackGrid(page).getByRole('button', { name: 'Delete' })).toHaveCount(0);

  await row.dblclick();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Delete Message?');
  await question.getByRole('button', { name: 'No' }).click();
  await expect(question).toHaveCount(0);
  await expect(row).toBeVisible();

  // The selected row shows a "Delete" of its own.
  await row.click();
  await row.getByRole('button', { name: 'Delete' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }).click();
  await expect(row).toHaveCount(0);
  await expect.poll(() => tab(page, /Message Stack/).textContent()).toBe(' Message Stack (0) ');
});

test('the operator posts to the screen and to the request list, names himself, and keeps quick messages', async ({
  page,
}) => {
  await openMessages(page);
  const djText = page.locator('textarea[name="DJtext"]');
  const reminderBox = page.getByRole('checkbox', { name: 'Add To Operator Request  Message Box' });
  await tab(page, /^Screen Messages$/).click();

  // A reminder goes to the request list only.
  await djText.fill('Play the birthday song');
  await reminderBox.check();
  await page.getByRole('button', { name: 'Post Message' }).click();
  await expect(djText).toHaveValue('');
  await expect(reminderBox).not.toBeChecked();
  await expect.poll(() => tab(page, /Operator Messages/).textContent()).toBe(' Operator Messages (1) ');
  await tab(page, /Operator Messages/).click();
  await tab(page, /^Requests \(/).click();
  const requests = page.getByRole('listbox', { name: /^Requests \(1\)/ });
  await expect(requests.getByRole('option')).toHaveText([/^Operator Reminder: Play the birthday song - \d\d:\d\d:\d\d$/]);
  await requests.selectOption({ index: 0 });
  await page.getByRole('tabpanel').getByRole('button', { name: 'Delete highlighted request' }).first().click();
  await expect.poll(() => tab(page, /^Requests \(/).textContent()).toBe(' Requests (0) ');

  // A name holding "user" is refused and emptied; another is kept.
  await tab(page, /^Screen Messages$/).click();
  const name = page.locator('input[name="OperatorNameEdit"]');
  await name.fill('SuperUser');
  const refusal = page.getByRole('alertdialog');
  await expect(refusal).toContainText('You Can Not Set An Opetator Name using the name "USER"');
  await refusal.getByRole('button', { name: 'OK' }).click();
  await expect(name).toHaveValue('');
  await name.fill('DJ Mike');

  // Enter in the memo posts: the message skips moderation under the operator's name.
  await djText.fill('Last orders at the bar');
  await djText.press('Enter');
  await expect(djText).toHaveValue('');
  await tab(page, /Message Stack/).click();
  await expect(stackGrid(page).getByRole('row', { name: /DJ Mike.*Last orders at the bar/ })).toBeVisible();
  await tab(page, /^Message History$/).click();
  await expect(page.getByRole('list', { name: 'Message history for this session' })).toContainText(
    'DJ Mike: Last orders at the bar - ',
  );
  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Export History' }).click();
  await expect(page.locator('input[name="FileName"]')).toHaveValue('ZEB_Mobile_Msg_History');
  await page.getByRole('button', { name: 'Save' }).click();
  expect((await download).suggestedFilename()).toBe('ZEB_Mobile_Msg_History.txt');

  // A quick message added on the Manager panel is offered by the picker.
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Manager', exact: true }).click();
  await page.getByRole('dialog').locator('input[type="password"]').fill('KV7Lantro');
  await page.getByRole('dialog').getByRole('button', { name: 'OK' }).click();
  await tab(page, /Operator Quick Messages/).click();
  await page.locator('textarea[name="DJQucikMsgAddMemo"]').fill('Welcome to the club');
  await page.getByRole('button', { name: 'Add New Quick Message' }).click();
  await expect(page.getByRole('listbox', { name: 'Operator quick messages' }).getByRole('option')).toHaveText([
    'Welcome to the club',
  ]);
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Messages', exact: true }).click();
  await tab(page, /^Screen Messages$/).click();
  await page.locator('select[name="OperatorQuickMsgPicker"]').selectOption({ label: 'Welcome to the club' });
  await expect(djText).toHaveValue('Welcome to the club');
});

test('the quick word fields fill the Word Filter tab as they are typed, and an Add on either empties both', async ({
  page,
  zebConsole,
}) => {
  const manager = page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Manager', exact: true });
  const filtered = page.getByRole('region', { name: 'Filtered Words' });
  const safe = page.getByRole('region', { name: 'Safe Words' });
  const quickFiltered = page.locator('input[name="swearword1"]');
  const quickSafe = page.locator('input[name="SafeWord1"]');
  const openWordFilter = async () => {
    await manager.click();
    const prompt = page.getByRole('dialog', { name: 'Enter Password' });
    await prompt.getByLabel('Enter Password').fill('KV7Lantro');
    await prompt.getByRole('button', { name: 'OK' }).click();
    await page.getByRole('tab', { name: 'Word Filter' }).click();
  };
  const closeManager = async () => {
    await page.getByRole('button', { name: 'Close Manager' }).click();
    await expect(quickFiltered).toBeVisible();
  };
  const iniWords = async (file: string) =>
    Object.keys(readIni(join(zebConsole.home, 'Conf', file)).Words ?? {});

  await openMessages(page);
  await quickFiltered.pressSequentially('dar');
  await quickSafe.pressSequentially('clas');
  await openWordFilter();
  await expect(filtered.getByRole('textbox', { name: 'Filtered Word' })).toHaveValue('dar');
  await expect(safe.getByRole('textbox', { name: 'Safe Word' })).toHaveValue('clas');
  await closeManager();

  // "Add" on the moderation screen stores the word and empties its field on both screens.
  await quickFiltered.press('End');
  await quickFiltered.pressSequentially('n');
  await quickFiltered.press('Enter');
  await expect(quickFiltered).toHaveValue('');
  await expect(quickSafe).toHaveValue('clas');
  await expect.poll(() => iniWords('wordfilter.ini')).toEqual(['darn']);
  await openWordFilter();
  await expect(filtered.getByRole('row', { name: /^darn / })).toBeVisible();
  await expect(filtered.getByRole('textbox', { name: 'Filtered Word' })).toHaveValue('');
  await expect(safe.getByRole('textbox', { name: 'Safe Word' })).toHaveValue('clas');

  // ... and so does the tab's "Add".
  await closeManager();
  await quickSafe.press('End');
  await quickSafe.pressSequentially('s');
  await openWordFilter();
  await expect(safe.getByRole('textbox', { name: 'Safe Word' })).toHaveValue('class');
  await safe.getByRole('button', { name: 'Add' }).click();
  await expect(safe.getByRole('row', { name: /^class / })).toBeVisible();
  await expect(safe.getByRole('textbox', { name: 'Safe Word' })).toHaveValue('');
  expect(await iniWords('safewords.ini')).toEqual(['class']);
  await closeManager();
  await expect(quickSafe).toHaveValue('');

  // Blanks alone are no word: "Add" leaves them in the field and asks nothing of the console.
  await quickSafe.fill('   ');
  await page.locator('.word-field').filter({ has: quickSafe }).getByRole('button').click();
  await expect(page.getByRole('alertdialog')).toHaveCount(0);
  await expect(quickSafe).toHaveValue('   ');
  expect(await iniWords('safewords.ini')).toEqual(['class']);
});
