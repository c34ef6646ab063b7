import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())) });

const master = 'KV7Lantro';

async function open(page: Page, panel: 'Manager' | 'System Setup', password: string) {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: panel, exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(password);
  await prompt.getByRole('button', { name: 'OK' }).click();
  return prompt;
}

async function changePassword(page: Page, form: string, password: string) {
  const change = page.getByRole('form', { name: form });
  await change.getByLabel('New Password').fill(password);
  await change.getByLabel('Confirm Password').fill(password);
  await change.getByRole('button', { name: 'Change Password' }).click();
  await page.getByText('Password Changed').waitFor();
  await page.getByRole('button', { name: 'OK' }).click();
}

test('a wrong password shows "Incorrect Password" and keeps the panel shut', async ({ page }) => {
  await page.goto('/');
  const prompt = await open(page, 'Manager', 'not it');
  await expect(prompt.getByText('Incorrect Password')).toBeVisible();
  await expect(prompt.getByLabel('Enter Password')).toHaveValue('');
  await expect(page.locator('section[data-panel="managers"]')).toBeHidden();
  // The server holds the lock, not only the page.
  const answer = await page.evaluate(async () => {
    const response = await fetch('/api/managers/password', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ new_password: 'x', confirm_password: 'x' }),
    });
    return { status: response.status, body: await response.json() };
  });
  expect(answer).toEqual({ status: 403, body: { error: 'locked' } });
});

test('the manager prompt takes the system password; the system prompt refuses the manager password', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByRole('button', { name: 'Manager', exact: true })).toBeEnabled();

  // Set both passwords through their forms (the master password opens both panels).
  await open(page, 'System Setup', master);
  await expect(page.locator('section[data-panel="system"]')).toBeVisible();
  await changePassword(page, 'System Password', 'sys-pass');
  await open(page, 'Manager', master);
  await page.getByRole('tab', { name: 'Managers Password' }).click();
  await changePassword(page, 'Managers Password', 'mgr-pass');
  await page.getByRole('button', { name: 'Close Manager' }).click();

  await open(page, 'Manager', 'sys-pass');
  await expect(page.locator('section[data-panel="managers"]')).toBeVisible();
  await page.getByRole('button', { name: 'Close Manager' }).click();

  const prompt = await open(page, 'System Setup', 'mgr-pass');
  await expect(prompt.getByText('Incorrect Password')).toBeVisible();
  await expect(page.locator('section[data-panel="system"]')).toBeHidden();
  await prompt.getByLabel('Enter Password').fill('sys-pass');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(page.locator('section[data-panel="system"]')).toBeVisible();
});
