// The screenshots of the user guide, from a demo console with a few guests'
// messages, written into public/guide/ beside the guide's page.
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';

import { expect, test } from '../tests/fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from '../tests/helpers/home';

const master = 'KV7Lantro';
const shot = (name: string) => fileURLToPath(new URL(`../public/guide/${name}`, import.meta.url));

test.use({
  consoleArgs: ['--demo'],
  viewport: { width: 1100, height: 720 },
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200', DataBits: '8', Parity: 'None', StopBits: '1' } }))),
});

async function openSystemSetupTab(page: Page, tab: string) {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  if (await prompt.isVisible().catch(() => false)) {
    await prompt.getByLabel('Enter Password').fill(master);
    await prompt.getByRole('button', { name: 'OK' }).click();
  }
  await page.getByRole('tab', { name: tab }).click();
}

test('the user guide screenshots', async ({ page, request, baseURL }) => {
  await page.goto('/');
  const guests = [
    ['+447700900101', 'Happy birthday Jess from table 4!'],
    ['+447700900102', 'Play some Abba please DJ'],
    ['+447700900103', 'Best night out in ages'],
    ['+447700900104', 'Hi to everyone from the hen party'],
  ];
  for (const [number, text] of guests) {
    const sent = await request.post(`${baseURL}/api/testphone/sms`, { data: { number, text }, headers: { Origin: baseURL! } });
    expect(sent.ok()).toBeTruthy();
  }
  const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
  await expect(awaiting.getByRole('row', { name: /hen party/ })).toBeVisible({ timeout: 30_000 });
  await awaiting.getByRole('row', { name: /Best night out/ }).click();
  await expect(page.getByText('Please wait…')).toBeHidden();
  await page.screenshot({ path: shot('console.png') });

  await openSystemSetupTab(page, 'GSM Modem');
  await expect(page.getByText('Connection Test').first()).toBeVisible();
  await page.screenshot({ path: shot('modem.png') });

  await page.getByRole('tab', { name: 'Template Manager' }).click();
  await expect(page.getByText('Default Message Template').first()).toBeVisible();
  await page.screenshot({ path: shot('templates.png') });

  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Voting', exact: true }).click();
  await expect(page.getByRole('button', { name: 'Set Vote' })).toBeVisible();
  await page.getByLabel('Question').fill('Song of the night?');
  const answers = page.getByRole('table', { name: 'Answers' });
  for (const [letter, answer] of [['A', 'Mr Brightside'], ['B', 'Dancing Queen'], ['C', 'Sweet Caroline']]) {
    await answers.getByLabel(letter, { exact: true }).fill(answer);
  }
  await page.screenshot({ path: shot('voting.png') });
});
