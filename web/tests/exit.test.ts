import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';

test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())) });

test('"Exit" returns the stack to moderation and empties the screen list', async ({ page, zebConsole }) => {
  await page.goto('/');
  await expect(page.locator('.title-line')).toContainText('ZEB Variro Number');
  const now = "strftime('%Y-%m-%d %H:%M:%f','now','localtime')";
  sql(
    zebConsole.home,
    `INSERT INTO Messages (Number, Msg, State, TimeStamp) VALUES ` +
      `('1-2','a','Stack',${now}),('1-2','b','Stack',${now}),` +
      `('1-2','c','Authorised',${now}),('1-2','d','Authorised',${now}),('1-2','e','Authorised',${now});`,
  );

  // The output is on: Exit asks first, and No keeps the show going.
  await page.getByRole('button', { name: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Exit' }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Close ZEB Variro? The screens stop changing: the kiosk screen the console started closes, an output page opened by hand keeps its last page.');
  await question.getByRole('button', { name: 'No' }).click();
  await expect(page.locator('.title-line')).toContainText('ZEB Variro Number');
  await page.getByRole('button', { name: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Exit' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }).click();
  await expect(page.getByText('ZEB Variro has closed. You can close this window.')).toBeVisible();
  await expect.poll(() => zebConsole.output().stdout).toContain('ZebConsole closed');

  expect(sql(zebConsole.home, "SELECT State, COUNT(*) FROM Messages GROUP BY State ORDER BY State;")).toBe('Auth|2');
});

test.describe('with the output off', () => {
  test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { EnableOutput: '0' } }))) });

  test('Exit asks only in install mode, and then says the PC switches off', async ({ page }) => {
    await page.goto('/');
    await expect(page.locator('.title-line')).toContainText('ZEB Variro Number');
    await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
    const prompt = page.getByRole('dialog', { name: 'Enter Password' });
    await prompt.getByLabel('Enter Password').fill('KV7Lantro');
    await prompt.getByRole('button', { name: 'OK' }).click();
    await page.getByLabel('Enable install mode').click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }).click();
    await expect(page.getByLabel('Enable install mode')).toBeChecked();

    await page.getByRole('button', { name: 'File' }).click();
    await page.getByRole('menuitem', { name: 'Exit' }).click();
    await expect(page.getByRole('alertdialog')).toContainText('Close ZEB Variro? The screen goes dark and this PC switches off.');
    await page.getByRole('alertdialog').getByRole('button', { name: 'No' }).click();
    await expect(page.getByRole('alertdialog')).toHaveCount(0);
    await expect(page.getByText('ZEB Variro has closed. You can close this window.')).toHaveCount(0);
  });
});
