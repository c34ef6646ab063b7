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
