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

  await page.getByRole('button', { name: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Exit' }).click();
  await expect(page.getByText('ZEB Variro has closed. You can close this window.')).toBeVisible();
  await expect.poll(() => zebConsole.output().stdout).toContain('ZebConsole closed');

  expect(sql(zebConsole.home, "SELECT State, COUNT(*) FROM Messages GROUP BY State ORDER BY State;")).toBe('Auth|2');
});
