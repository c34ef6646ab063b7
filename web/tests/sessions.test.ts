import { mkdirSync } from 'node:fs';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, sessionsPath, writeIni, zebconfPath } from './helpers/home';

test.use({
  prepareHome: homeWith((home) => {
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { AutoSession: '0' } }));
    writeIni(sessionsPath(home), { sessions: { 'Old Night': 'Fri 07 Mar - 09:05:00 pm' } });
  }),
});

test('the session dialog: "Remove" deletes a name, "Set" adds a new one and takes it', async ({ page, zebConsole }) => {
  await page.goto('/');
  const dialog = page.getByRole('dialog', { name: 'ZEB Variro Session Name' });
  const list = dialog.getByLabel('Select Session Name');
  await expect(list.locator('option')).toHaveText(['Default', 'Old Night']);

  await list.selectOption('Old Night');
  await dialog.getByRole('button', { name: 'Remove' }).click();
  await expect(list.locator('option')).toHaveText(['Default']);
  expect(readIni(sessionsPath(zebConsole.home)).sessions ?? {}).not.toHaveProperty('Old Night');

  await dialog.getByLabel('or add new one').fill('Quiz Night');
  await dialog.getByRole('button', { name: 'Set' }).click();
  await expect(dialog).toBeHidden();
  expect(readIni(sessionsPath(zebConsole.home)).sessions).toHaveProperty('Quiz Night');
  const session = await (await page.request.get('/api/session')).json();
  expect(session.name).toBe('Quiz Night');
});

test('"Set" without a name or a choice is refused with a message', async ({ page, request }) => {
  await page.goto('/');
  await expect(page.getByRole('dialog', { name: 'ZEB Variro Session Name' })).toBeVisible();
  const origin = new URL(page.url()).origin;
  const answer = await request.post('/api/session', { data: { name: '  ' }, headers: { Origin: origin } });
  expect(answer.status()).toBe(400);
  expect((await answer.json()).error).toBe('Select Session Name or add new one');
});

test.describe('with a folder where sessions.ini belongs', () => {
  test.use({
    prepareHome: homeWith((home) => {
      writeIni(zebconfPath(home), readyZebconf({ SETUP: { AutoSession: '0' } }));
      mkdirSync(sessionsPath(home), { recursive: true });
    }),
  });

  test('a new name is tonight\'s session all the same, with a warning that it cannot be kept', async ({ page }) => {
    await page.goto('/');
    const dialog = page.getByRole('dialog', { name: 'ZEB Variro Session Name' });
    await expect(dialog).toBeVisible();
    // The warnings of start-up about the folder, all given before the dialog opened.
    const origin = new URL(page.url()).origin;
    const state = await (await page.request.get('/api/state')).json();
    for (const message of state.messages) {
      await page.request.post('/api/ui/ack', { data: { id: message.id }, headers: { Origin: origin } });
    }
    await expect(page.getByRole('alertdialog')).toHaveCount(0);
    await dialog.getByLabel('or add new one').fill('Quiz Night');
    await dialog.getByRole('button', { name: 'Set' }).click();
    await expect(dialog).toBeHidden();
    await expect(
      page.getByRole('alertdialog').filter({ hasText: 'The session name is used for this night, but it cannot be kept' }),
    ).toBeVisible();
    const session = await (await page.request.get('/api/session')).json();
    expect(session.name).toBe('Quiz Night');
  });
});
