// What an operator meets when opening the password-guarded panels on a demo
// home: the tabs show the console's data as soon as the password is
// accepted (the page loaded them while locked before), and the console's
// lower edge keeps the quick image display time reachable.
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';

test.use({ consoleArgs: ['--demo'] });

async function unlock(page: Page, panel: 'Manager' | 'System Setup'): Promise<void> {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: panel, exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill('KV7Lantro');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(prompt).toBeHidden();
}

test('guarded panels show their data once unlocked, without calls while locked', async ({ page }) => {
  const refused: string[] = [];
  page.on('response', (response) => {
    if (response.status() === 403) refused.push(response.url());
  });
  await page.goto('/');
  await expect(page.getByRole('tab', { name: /Authorise Messages/ })).toBeVisible();

  // A word stored in one opening of the Manager panel is listed at the next.
  await unlock(page, 'Manager');
  await page.getByRole('tab', { name: 'Word Filter' }).click();
  const managers = page.locator('section[data-panel="managers"]');
  await managers.getByLabel('Filtered Word', { exact: true }).fill('rubbish');
  await managers.getByLabel('Filtered Word', { exact: true }).press('Enter');
  await expect(managers.getByRole('cell', { name: 'rubbish' })).toBeVisible();
  await managers.getByRole('button', { name: 'Close Manager' }).click();
  await unlock(page, 'Manager');
  await page.getByRole('tab', { name: 'Word Filter' }).click();
  await expect(managers.getByRole('cell', { name: 'rubbish' })).toBeVisible();

  // The GSM Modem tab shows the port in use straight away.
  await unlock(page, 'System Setup');
  await page.getByRole('tab', { name: 'GSM Modem' }).click();
  await expect(page.getByLabel('COM Port')).toHaveValue('virtual');

  expect(refused).toEqual([]);
});

test('the test phone box leaves the quick image display time free', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/');
  const picker = page.getByLabel('Display Time', { exact: true });
  await expect(picker).toBeVisible();
  await expect(page.getByRole('button', { name: 'Show test phone' })).toBeVisible();
  // The picker itself, not the box, is what a click at its centre reaches.
  const hit = await picker.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return document.elementFromPoint(box.left + 10, box.top + box.height / 2) === element;
  });
  expect(hit).toBe(true);
  await picker.selectOption({ label: '10 Sec' });
  await expect(picker).toHaveValue('0');
});
