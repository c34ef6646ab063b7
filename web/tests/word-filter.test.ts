// The Manager panel's "Word Filter" tab against a real console: words are
// added and removed through the tab, the list file follows, and the next
// SMS from the test phone (the dummy modem) arrives filtered accordingly.
import type { APIRequestContext, Page } from '@playwright/test';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

// The test phone as modem; a long rotation interval keeps arrived messages
// in the moderation list.
test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', MSGInterval: '12' } })),
  ),
});
test.setTimeout(60_000);

const master = 'KV7Lantro';
const guest = '+447700900456';

const sms = (request: APIRequestContext, baseURL: string, text: string) =>
  testPhoneSms(request, baseURL, guest, text);

async function openWordFilter(page: Page): Promise<void> {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Manager', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: 'Word Filter' }).click();
}

const list = (page: Page, group: 'Filtered Words' | 'Safe Words') => page.getByRole('region', { name: group });
const awaiting = (page: Page) => page.getByRole('table', { name: 'Messages awaiting authorisation' });

async function backToMessages(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Close Manager' }).click();
  await expect(page.getByRole('tab', { name: /Authorise Messages/ })).toBeVisible();
}

async function arrived(page: Page, text: string): Promise<void> {
  await expect(awaiting(page).getByRole('row', { name: text })).toBeVisible({ timeout: 30_000 });
}

test('a word added on the tab masks the next message; removed, it no longer does', async ({
  page,
  request,
  baseURL,
  zebConsole,
}) => {
  const wordFilterIni = join(zebConsole.home, 'Conf', 'wordfilter.ini');
  await page.goto('/');
  await openWordFilter(page);

  const filtered = list(page, 'Filtered Words');
  await expect(filtered.getByRole('columnheader')).toHaveText(['Word', 'Date Added']);
  // "Add" lines up with the bottom of its field.
  const fieldBox = await filtered.getByRole('textbox', { name: 'Filtered Word' }).boundingBox();
  const addBox = await filtered.getByRole('button', { name: 'Add' }).boundingBox();
  expect(Math.abs(fieldBox!.y + fieldBox!.height - (addBox!.y + addBox!.height))).toBeLessThanOrEqual(1);
  await expect(page.getByRole('checkbox', { name: 'Word Filter Enabled' })).toBeChecked();
  await filtered.getByRole('textbox', { name: 'Filtered Word' }).fill('ass');
  await filtered.getByRole('button', { name: 'Add' }).click();
  await expect(filtered.getByRole('textbox', { name: 'Filtered Word' })).toHaveValue('');
  const row = filtered.getByRole('row', { name: /^ass / });
  await expect(row).toContainText(/\w{3} \d\d \w{3} - \d\d:\d\d:\d\d [ap]m/);
  expect(Object.keys(readIni(wordFilterIni).Words ?? {})).toEqual(['ass']);

  const safe = list(page, 'Safe Words');
  await safe.getByRole('textbox', { name: 'Safe Word' }).fill('class');
  await safe.getByRole('button', { name: 'Add' }).click();
  await expect(safe.getByRole('row', { name: /^class / })).toBeVisible();

  await backToMessages(page);
  await sms(request, baseURL!, 'Classy ass');
  await arrived(page, 'classy ***');

  await openWordFilter(page);
  await row.click();
  await filtered.getByRole('button', { name: 'Remove' }).click();
  await expect(row).toHaveCount(0);
  expect(readIni(wordFilterIni).Words ?? {}).toEqual({});

  await backToMessages(page);
  await sms(request, baseURL!, 'a pass for the ass');
  await arrived(page, 'a pass for the ass');
});

test('a word the list cannot hold is refused with the reason, and the box switches the filter off', async ({
  page,
  request,
  baseURL,
}) => {
  await page.goto('/');
  await openWordFilter(page);
  const filtered = list(page, 'Filtered Words');
  await filtered.getByRole('textbox', { name: 'Filtered Word' }).fill('a=b');
  await filtered.getByRole('button', { name: 'Add' }).click();
  const refusal = page.getByRole('alertdialog');
  await expect(refusal).toContainText('A word cannot contain "="');
  await refusal.getByRole('button', { name: 'OK' }).click();
  await expect(filtered.getByRole('row')).toHaveCount(1); // the header row only

  await filtered.getByRole('textbox', { name: 'Filtered Word' }).fill('heck');
  await filtered.getByRole('button', { name: 'Add' }).click();
  await page.getByRole('checkbox', { name: 'Word Filter Enabled' }).uncheck();
  await expect(page.getByRole('checkbox', { name: 'Word Filter Enabled' })).not.toBeChecked();

  await backToMessages(page);
  await sms(request, baseURL!, 'oh heck');
  await arrived(page, 'oh heck');
});
