// The "Displayed messages " tab against a real console: guests' SMS from the
// test phone are authorised and reach the screen list; the grid's pop-up
// menu sends one to the video cloth file or deletes it, and a double-click
// deletes too, each delete after "Delete Message?".
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

const guest = '+447700900789';

// The shipped files (--demo), the test phone as modem, the fastest rotation.
test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', MSGInterval: '0' } })),
  ),
});
test.setTimeout(90_000);

const sms = (request: APIRequestContext, baseURL: string, text: string) =>
  testPhoneSms(request, baseURL, guest, text);

const awaitingGrid = (page: Page) => page.getByRole('table', { name: 'Messages awaiting authorisation' });
const displayedGrid = (page: Page) => page.getByRole('table', { name: 'Displayed messages' });
const cards = (page: Page) => page.getByRole('list', { name: 'Messages on screen' });
const gridRow = (page: Page, text: string) => displayedGrid(page).getByRole('row', { name: new RegExp(text) });
const rowMenu = (page: Page) => page.getByRole('menu', { name: 'Displayed message' });

// Authorises the given texts and waits until all of them are on the screen list.
async function onScreen(page: Page, request: APIRequestContext, baseURL: string, msgs: string[]): Promise<void> {
  await page.goto('/');
  for (const text of msgs) await sms(request, baseURL, text);
  for (const text of msgs) {
    const row = awaitingGrid(page).getByRole('row', { name: new RegExp(text) });
    await expect(row).toBeVisible({ timeout: 30_000 });
    await row.click();
    await page.getByRole('button', { name: 'Authorise', exact: true }).click();
    await expect(row).toHaveCount(0);
  }
  await page.getByRole('tab', { name: 'Displayed messages', exact: true }).click();
  for (const text of msgs) await expect(gridRow(page, text)).toBeVisible({ timeout: 30_000 });
}

async function answer(page: Page, reply: 'Yes' | 'No'): Promise<void> {
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Delete Message?');
  await question.getByRole('button', { name: reply }).click();
  await expect(question).toHaveCount(0);
}

const ways: { way: string; ask: (page: Page, row: Locator) => Promise<void> }[] = [
  {
    way: 'the pop-up menu',
    ask: async (page, row) => {
      await row.click({ button: 'right' });
      await rowMenu(page).getByRole('menuitem', { name: 'Delete Message' }).click();
      await expect(rowMenu(page)).toHaveCount(0);
    },
  },
  { way: 'a double-click', ask: (_page, row) => row.dblclick() },
];

for (const { way, ask } of ways) {
  test(`${way} on the grid deletes a displayed message after "Delete Message?"`, async ({
    page,
    request,
    baseURL,
  }) => {
    await onScreen(page, request, baseURL!, ['first on screen', 'second on screen']);
    const row = gridRow(page, 'second on screen');

    await ask(page, row);
    await answer(page, 'No');
    await expect(row).toBeVisible();

    await ask(page, row);
    await answer(page, 'Yes');
    await expect(row).toHaveCount(0);
    await expect(cards(page)).not.toContainText('second on screen');
    await expect(gridRow(page, 'first on screen')).toBeVisible();
  });
}

test('"Send To Video Cloth File" writes the chosen message for the video screen', async ({
  page,
  request,
  baseURL,
  zebConsole,
}) => {
  const videoFile = join(zebConsole.home, 'videoscreen.txt');
  await onScreen(page, request, baseURL!, ['cheers from table 9', 'happy hour now']);
  const row = gridRow(page, 'cheers from table 9');
  const user = (await row.getByRole('cell').first().textContent()) ?? '';

  await row.click({ button: 'right' });
  await expect(rowMenu(page).getByRole('menuitem')).toHaveText(['Send To Video Cloth File', 'Delete Message']);
  await expect(row).toHaveAttribute('aria-selected', 'true');
  await page.screenshot({ path: test.info().outputPath('displayed-menu.png') });
  await rowMenu(page).getByRole('menuitem', { name: 'Send To Video Cloth File' }).click();
  await expect(rowMenu(page)).toHaveCount(0);
  await expect.poll(() => readFile(videoFile, 'latin1').catch(() => '')).toBe(`${user}: cheers from table 9`);

  // Escape closes the menu without acting; the keyboard opens it on the row too.
  await gridRow(page, 'happy hour now').focus();
  await page.keyboard.press('Shift+F10');
  await expect(rowMenu(page).getByRole('menuitem', { name: 'Send To Video Cloth File' })).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(rowMenu(page).getByRole('menuitem', { name: 'Delete Message' })).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(rowMenu(page)).toHaveCount(0);
  await expect(gridRow(page, 'happy hour now')).toBeFocused();
  await expect(page.getByRole('alertdialog')).toHaveCount(0);
  expect(await readFile(videoFile, 'latin1')).toBe(`${user}: cheers from table 9`);
});
