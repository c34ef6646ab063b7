import type { Locator, Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';

// A fresh home, not the demo: no system or manager password is stored.
test.use({ firstPasswords: null, prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())) });

async function fillPair(dialog: Locator, group: string, password: string, confirmation: string) {
  const pair = dialog.getByRole('group', { name: group });
  await pair.getByLabel('New Password').fill(password);
  await pair.getByLabel('Confirm Password').fill(confirmation);
}

async function openPanel(page: Page, panel: 'Manager' | 'System Setup') {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: panel, exact: true }).click();
}

async function typePassword(page: Page, password: string) {
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(password);
  await prompt.getByRole('button', { name: 'OK' }).click();
  return prompt;
}

test('the first guarded panel asks for both passwords, refuses a mismatch, then opens with the new ones', async ({
  page,
  zebConsole,
}) => {
  await page.goto('/');
  await expect(page.getByRole('button', { name: 'Manager', exact: true })).toBeEnabled();

  // Not even the master password opens a panel before the passwords are set.
  const early = await page.evaluate(async () => {
    const response = await fetch('/api/locks/unlock', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ purpose: 'SystemPanel', password: 'KV7Lantro' }),
    });
    return response.status;
  });
  expect(early).toBe(409);

  await openPanel(page, 'Manager');
  const dialog = page.getByRole('dialog', { name: 'Set Passwords' });
  await expect(dialog).toBeVisible();
  await expect(page.getByRole('dialog', { name: 'Enter Password' })).toBeHidden();

  await fillPair(dialog, 'System Password', 'sys-first', 'sys-first');
  await fillPair(dialog, 'Managers Password', 'mgr-first', 'mgr-frist');
  await dialog.getByRole('button', { name: 'Set Passwords' }).click();
  await expect(dialog.getByRole('group', { name: 'Managers Password' }).getByRole('alert')).toHaveText(
    'Passwords Do Not Match',
  );
  expect(sql(zebConsole.home, "SELECT COALESCE(SystemPassword, '') || COALESCE(ManagersPassword, '') FROM Setup")).toBe('');

  await dialog.getByRole('group', { name: 'Managers Password' }).getByLabel('Confirm Password').fill('mgr-first');
  await dialog.getByRole('button', { name: 'Set Passwords' }).click();
  await expect(dialog).toBeHidden();

  // The panel's own prompt follows, and takes the new manager password.
  await typePassword(page, 'mgr-first');
  await expect(page.locator('section[data-panel="managers"]')).toBeVisible();
  await page.getByRole('button', { name: 'Close Manager' }).click();

  // From now on only the prompt: the system prompt refuses the manager password.
  await openPanel(page, 'System Setup');
  await expect(dialog).toBeHidden();
  const prompt = await typePassword(page, 'mgr-first');
  await expect(prompt.getByText('Incorrect Password')).toBeVisible();
  await typePassword(page, 'sys-first');
  await expect(page.locator('section[data-panel="system"]')).toBeVisible();

  // Stored as hashes, never as typed.
  const stored = sql(zebConsole.home, 'SELECT SystemPassword, ManagersPassword FROM Setup');
  expect(stored).toMatch(/^\$argon2id\$.*\|\$argon2id\$/);
  expect(stored).not.toContain('first');
});

test.describe('listening beyond this PC', () => {
  test.use({ listenHost: '0.0.0.0' });

  test('the login page on this PC sets both passwords, which then log other browsers in', async ({
    page,
    browser,
    baseURL,
  }) => {
    await page.goto('/');
    await expect(page).toHaveURL(/\/login$/);
    const form = page.getByRole('form', { name: 'Set Passwords' });
    await fillPair(form, 'System Password', 'sys-first', '');
    await fillPair(form, 'Managers Password', 'mgr-first', 'mgr-first');
    await form.getByRole('button', { name: 'Set Passwords' }).click();
    await expect(form.getByRole('group', { name: 'System Password' }).getByRole('alert')).toHaveText(
      'Please Confirm Password',
    );
    await form.getByRole('group', { name: 'System Password' }).getByLabel('Confirm Password').fill('sys-first');
    await form.getByRole('button', { name: 'Set Passwords' }).click();
    await expect(page).toHaveURL(`${baseURL}/`);
    await expect(page.getByRole('navigation', { name: 'Panels' })).toBeVisible();

    // Another browser now logs in with the new system password.
    const other = await browser.newContext({ baseURL, ignoreHTTPSErrors: true });
    const tablet = await other.newPage();
    await tablet.goto('/login');
    await expect(tablet.getByRole('form', { name: 'Set Passwords' })).toBeHidden();
    await tablet.getByLabel('Password').fill('sys-first');
    await tablet.getByRole('button', { name: 'Log in' }).click();
    await expect(tablet).toHaveURL(`${baseURL}/`);
    await other.close();
  });
});

test.describe('a demo home', () => {
  test.use({ consoleArgs: ['--demo'], firstPasswords: null });

  test('prints its passwords, the password box says them, and they open the panels', async ({ page, zebConsole }) => {
    expect(zebConsole.output().stdout).toContain('Demo passwords - System Setup: "demo-system", Manager: "demo-manager"');
    await page.goto('/');
    await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
    const prompt = page.getByRole('dialog', { name: 'Enter Password' });
    await expect(prompt).toContainText('System Setup: "demo-system", Manager: "demo-manager"');
    await prompt.getByLabel('Enter Password').fill('demo-system');
    await prompt.getByRole('button', { name: 'OK' }).click();
    await expect(page.locator('section[data-panel="system"]')).toBeVisible();
  });
});
