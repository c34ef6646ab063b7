// F1 anywhere in the console opens the user guide, the PDF seeded into the
// new data home, in a new tab; a home without it gets the guide's page.
import { rmSync } from 'node:fs';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual' } }))),
});

test('F1 opens userguide.pdf of the data home in a new tab', async ({ page, context }) => {
  await page.goto('/');
  await expect(page.getByRole('navigation', { name: 'Panels' })).toBeVisible();
  const opened = context.waitForEvent('page');
  await page.keyboard.press('F1');
  const guide = await opened;
  await expect.poll(() => guide.url()).toMatch(/\/userguide\.pdf$/);

  const answer = await page.request.get(guide.url());
  expect(answer.status()).toBe(200);
  expect(answer.headers()['content-type']).toBe('application/pdf');
  expect((await answer.body()).subarray(0, 5).toString()).toBe('%PDF-');
});

test('without the PDF in the home, F1 opens the guide page', async ({ page, context, zebConsole }) => {
  rmSync(join(zebConsole.home, 'User Guide', 'userguide.pdf'), { force: true });
  await page.goto('/');
  await page.getByRole('navigation', { name: 'Panels' }).waitFor();
  const opened = context.waitForEvent('page');
  await page.keyboard.press('F1');
  const guide = await opened;
  await expect(guide).toHaveURL(/\/guide\/index\.html$/);
  await expect(guide.getByRole('heading', { name: 'ZEB Variro', exact: true })).toBeVisible();
  await expect(guide.getByRole('heading', { name: /Setting up the modem/ })).toBeVisible();
});
