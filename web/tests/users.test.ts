// The user database panel against a real console: opened from System Setup
// and from the Manager panel, guests imported with their progress, sorted,
// searched as the operator types, banned, renamed, given a gender, deleted,
// and exported as a download that reads back whole.
import type { Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';

const master = 'KV7Lantro';

// The virtual modem: no notice about a missing GSM device covers the panel.
test.use({
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200' } })),
  ),
});
test.setTimeout(120_000);

const panelButton = (page: Page, caption: string) =>
  page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: caption, exact: true });

async function unlock(page: Page, panel: 'System Setup' | 'Manager'): Promise<void> {
  await panelButton(page, panel).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(prompt).toHaveCount(0);
}

async function openFromSystemSetup(page: Page): Promise<void> {
  await page.goto('/');
  await expect(panelButton(page, 'System Setup')).toBeEnabled({ timeout: 20_000 });
  await unlock(page, 'System Setup');
  await page.getByRole('group', { name: 'User Database Admin' }).getByRole('button', { name: 'Edit User Database' }).click();
  await expect(page.getByRole('heading', { name: 'User Database and Management' })).toBeVisible();
}

async function importNumbers(page: Page, text: string): Promise<void> {
  await page.getByRole('textbox', { name: 'Number Import' }).fill(text);
  await page.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(page.getByRole('button', { name: 'Stop Import' })).toBeDisabled();
}

const grid = (page: Page) => page.getByRole('grid', { name: 'Users' });
const rows = (page: Page) => grid(page).getByRole('row').filter({ has: page.getByRole('gridcell') });
const selected = (page: Page) => grid(page).locator('[role=row][aria-selected=true]');

async function menu(page: Page, number: string, item: string): Promise<void> {
  await rows(page).filter({ hasText: number }).click({ button: 'right' });
  await page.getByRole('menuitem', { name: item }).click();
}

test('import counts what it checked and refused, and the grid shows each number once', async ({ page }) => {
  await openFromSystemSetup(page);
  await expect(page.getByRole('button', { name: 'Stop Import' })).toBeDisabled();
  await importNumbers(page, '+447700900123\n447700900123\n\n+44 7700 900 124\nnot a number\n+353871234567\n');
  await expect(page.getByRole('status', { name: 'Numbers To Check :' })).toHaveText('Numbers To Check : 6');
  await expect(page.getByRole('status', { name: 'Numbers Checked :' })).toHaveText('Numbers Checked : 6');
  await expect(page.getByRole('status', { name: 'Numbers Added:' })).toHaveText('Numbers Added: 3');
  await expect(page.getByRole('status', { name: 'Numbers Refused:' })).toHaveText('Numbers Refused: 1');
  await expect(page.getByRole('list', { name: 'Numbers Refused:' })).toHaveText('not a number (not a number)');
  await expect(page.getByRole('progressbar', { name: 'Import progress' })).toHaveAttribute('value', '6');
  await expect(rows(page)).toHaveCount(3);
  await expect(rows(page).nth(0)).toContainText('+353871234567');
  await expect(rows(page).nth(1)).toContainText('+447700900123');
  await expect(rows(page).nth(1)).toContainText('USER1');
  await expect(page.getByRole('status', { name: 'No.' })).toHaveText('No.3');

  await page.getByRole('button', { name: 'Clear' }).click();
  await expect(page.getByRole('textbox', { name: 'Number Import' })).toHaveValue('');
});

test('a long import runs in batches and its progress reaches the end', async ({ page, zebConsole }) => {
  await openFromSystemSetup(page);
  const lines = Array.from({ length: 20_000 }, (_, i) => `+4474${String(10_000_000 + i)}`).join('\n');
  // A paste: the whole text arrives at once.
  await page.locator('.number-import textarea').evaluate((box, text) => {
    (box as HTMLTextAreaElement).value = text;
  }, lines);
  const counter = (caption: string) => page.locator('.number-import p', { hasText: caption });
  await page.locator('.number-import button', { hasText: 'Add' }).click();
  await expect(counter('Numbers To Check :')).toHaveText('Numbers To Check : 20000');
  await expect(counter('Numbers Added:')).toHaveText('Numbers Added: 20000', { timeout: 60_000 });
  await expect(counter('Numbers Checked :')).toHaveText('Numbers Checked : 20000');
  await expect(page.locator('.number-import progress')).toHaveAttribute('value', '20000');
  await expect(page.locator('.number-import button', { hasText: 'Stop Import' })).toBeDisabled();
  expect(sql(zebConsole.home, 'SELECT count(*) FROM Numbers')).toBe('20000');
  await expect(page.locator('.user-searches [role=status]')).toHaveText('No.20000');
});

test('sorting, the red title, and a search that moves to the nearest row as you type', async ({ page }) => {
  await openFromSystemSetup(page);
  await importNumbers(page, ['+447700900300', '+447700900100', '+447711000000', '+12125550100', '+447700900200'].join('\n'));
  await expect(rows(page)).toHaveCount(5);
  const title = (caption: string) => grid(page).getByRole('button', { name: caption, exact: true });
  // The console's red (readable on its dark grid) for the sorted column, its text colour for the rest.
  const red = 'rgb(245, 133, 127)';
  const plain = 'rgb(228, 230, 233)';
  await expect(title('User Number')).toHaveCSS('color', red);
  await expect(title('Session Name')).toHaveCSS('color', plain);

  const numberSearch = page.getByLabel('Search via Number');
  await expect(numberSearch).toHaveValue('+44');
  await numberSearch.click();
  await expect(numberSearch).toHaveValue('');
  await numberSearch.pressSequentially('+4477009002');
  await expect(selected(page)).toContainText('+447700900200');
  await numberSearch.pressSequentially('5');
  await expect(selected(page)).toContainText('+447700900300');
  await numberSearch.fill('+449');
  await numberSearch.dispatchEvent('input');
  await expect(selected(page)).toContainText('+447711000000');

  await title('User').click();
  await expect(title('User')).toHaveCSS('color', red);
  await expect(title('User Number')).toHaveCSS('color', plain);
  const userSearch = page.getByLabel('Search via User');
  await userSearch.click();
  await userSearch.pressSequentially('user4');
  await expect(selected(page)).toContainText('USER4');

  await title('Session Name').click();
  await title('Session Name').click();
  await expect(title('Session Name')).toHaveCSS('color', red);
  await expect(rows(page)).toHaveCount(5);
});

test('ban, rename, gender and delete from the pop-up menu', async ({ page, zebConsole }) => {
  await openFromSystemSetup(page);
  await importNumbers(page, '+447700900123\n+447700900124');
  const first = rows(page).filter({ hasText: '+447700900123' });

  await menu(page, '+447700900123', 'Ban / Un-ban User');
  await expect(first).toContainText('True');
  await menu(page, '+447700900123', 'Ban / Un-ban User');
  await expect(first).toContainText('False');

  await menu(page, '+447700900123', 'Set Screen Name');
  const ask = page.getByRole('dialog', { name: 'Enter New User Name' });
  await ask.getByLabel('Username').fill('Jo, the DJ');
  await ask.getByRole('button', { name: 'OK' }).click();
  await expect(first).toContainText('Jo, the DJ');

  await menu(page, '+447700900123', 'Set Gender');
  const box = page.getByRole('dialog', { name: 'Set Gender' });
  await box.getByRole('button', { name: 'OK' }).click();
  const warning = page.getByRole('alertdialog');
  await expect(warning).toContainText('Please Select a Gender');
  await warning.getByRole('button', { name: 'OK' }).click();
  await box.getByRole('radio', { name: 'Female' }).check();
  await box.getByRole('button', { name: 'OK' }).click();
  await expect(first).toContainText('Female');
  expect(sql(zebConsole.home, "SELECT ScreenName || '|' || Gender FROM Numbers WHERE ID = 1")).toBe('Jo, the DJ|Female');

  await menu(page, '+447700900124', 'Delete User');
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Delete User?');
  await question.getByRole('button', { name: 'Yes' }).click();
  await expect(rows(page)).toHaveCount(1);
  expect(sql(zebConsole.home, 'SELECT count(*) FROM Numbers')).toBe('1');
});

test.describe('on a touch screen', () => {
  test.use({ hasTouch: true, viewport: { width: 1024, height: 768 } });

  test('every row action opens from the row menu button and from a long press', async ({ page }) => {
    await openFromSystemSetup(page);
    await importNumbers(page, '+447700900123\n+447700900124');
    const first = rows(page).filter({ hasText: '+447700900123' });

    await first.getByRole('button', { name: 'Row actions' }).tap();
    const items = page.getByRole('menu').getByRole('menuitem');
    await expect(items).toHaveText(['Ban / Un-ban User', 'Set Screen Name', 'Set Gender', 'Delete User']);
    await page.getByRole('menuitem', { name: 'Ban / Un-ban User' }).tap();
    await expect(first).toContainText('True');

    // Press and hold, through the browser's own touch input: the same menu,
    // still open once the finger lifts, and the un-ban.
    const box = (await first.getByRole('gridcell').first().boundingBox())!;
    const finger = await page.context().newCDPSession(page);
    await finger.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: box.x + 10, y: box.y + 10 }] });
    await expect(page.getByRole('menu')).toBeVisible();
    await finger.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await expect(items).toHaveCount(4);
    await page.getByRole('menuitem', { name: 'Ban / Un-ban User' }).tap();
    await expect(first).toContainText('False');

    // A tap alone only selects.
    await rows(page).filter({ hasText: '+447700900124' }).getByRole('gridcell').first().tap();
    await expect(selected(page)).toContainText('+447700900124');
    await expect(page.getByRole('menu')).toHaveCount(0);
  });
});

test('the button that opens the database is not under the Test phone box', async ({ page }) => {
  await page.goto('/');
  await expect(panelButton(page, 'System Setup')).toBeEnabled({ timeout: 20_000 });
  await unlock(page, 'System Setup');
  const open = page.getByRole('group', { name: 'User Database Admin' }).getByRole('button', { name: 'Edit User Database' });
  for (const size of [{ width: 1920, height: 1080 }, { width: 1366, height: 768 }, { width: 800, height: 600 }]) {
  await page.setViewportSize(size);
  // At the very end of the tab, where the group sits.
  await open.evaluate((button) => {
    for (let box: Element | null = button; box; box = box.parentElement) box.scrollTop = box.scrollHeight;
    window.scrollTo(0, document.documentElement.scrollHeight);
  });
  const phone = page.getByRole('complementary', { name: 'Test phone' });
  await expect(phone).toBeVisible();
  const [button, box] = [(await open.boundingBox())!, (await phone.boundingBox())!];
  const apart =
    button.x + button.width <= box.x || box.x + box.width <= button.x ||
    button.y + button.height <= box.y || box.y + box.height <= button.y;
  expect(apart, `at ${size.width} x ${size.height}`).toBe(true);
  }
});

test('every guest of a very large database can be scrolled to', async ({ page, zebConsole }) => {
  await openFromSystemSetup(page);
  // 2,000,000 guests: more rows than a browser can make 24 px high in one element.
  sql(
    zebConsole.home,
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000) " +
      "INSERT INTO Numbers (UserNumber, ScreenName, SessionName, Banned) SELECT 447000000000 + i, 'G' || i, 'Night', 0 FROM n",
  );
  await page.getByRole('button', { name: 'Close User Database' }).click();
  await page.getByRole('group', { name: 'User Database Admin' }).getByRole('button', { name: 'Edit User Database' }).click();
  await expect(page.getByRole('status', { name: 'No.' })).toHaveText('No.2000000', { timeout: 30_000 });
  const body = grid(page).locator('.user-grid-body');
  await body.evaluate((scroller) => (scroller.scrollTop = scroller.scrollHeight));
  await expect(grid(page).locator('[role=row][aria-rowindex="2000000"]')).toBeInViewport({ timeout: 15_000 });
  // Halfway down the bar is halfway through the guests.
  await body.evaluate((scroller) => (scroller.scrollTop = (scroller.scrollHeight - scroller.clientHeight) / 2));
  const middle = () =>
    grid(page).locator('[role=row][aria-rowindex]').evaluateAll((shown) =>
      shown.some((row) => Math.abs(Number(row.getAttribute('aria-rowindex')) - 1_000_000) < 20),
    );
  await expect.poll(middle, { timeout: 15_000 }).toBe(true);
});

test('the export downloads a CSV whose quoted names read back whole', async ({ page }) => {
  await openFromSystemSetup(page);
  await importNumbers(page, '+447700900123\n+447700900124');
  await menu(page, '+447700900123', 'Set Screen Name');
  const ask = page.getByRole('dialog', { name: 'Enter New User Name' });
  await ask.getByLabel('Username').fill('Smith, "Jo"');
  await ask.getByRole('button', { name: 'OK' }).click();
  await menu(page, '+447700900124', 'Ban / Un-ban User');
  await page.getByRole('button', { name: 'Close User Database' }).click();
  await expect(page.getByRole('heading', { name: 'System Setup' })).toBeVisible();

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('group', { name: 'User Database Admin' }).getByRole('button', { name: 'Export User Database' }).click(),
  ]);
  expect(download.suggestedFilename()).toBe('ZEB_Mobile_Users.csv');
  const csv = await readFile((await download.path())!, 'latin1');
  const lines = csv.split('\r\n');
  expect(lines[0]).toBe('Users Number,Screen Name,Session Name,Date Added,Last Date Used');
  expect(lines).toHaveLength(3);
  expect(lines[1]).toMatch(/^\+447700900123,"Smith, ""Jo""",[^,]*,\d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d,/);
  expect(lines[2]).toBe('');
});

test('the Manager panel opens the database only while managers have access', async ({ page, zebConsole }) => {
  await page.goto('/');
  await expect(panelButton(page, 'Manager')).toBeEnabled({ timeout: 20_000 });
  await unlock(page, 'Manager');
  await expect(page.getByRole('tab', { name: 'User Database' })).toHaveCount(0);
  const refused = await page.request.get('/api/users');
  expect(refused.status()).toBe(403);
  await page.getByRole('button', { name: 'Close Manager' }).click();

  sql(zebConsole.home, 'UPDATE Setup SET ManagerDBAccess = 1');
  // The option is read at start-up; the System Setup box sets it in a running console.
  await unlock(page, 'System Setup');
  const option = page.getByLabel('Enable Manager Acess to Database');
  await option.check();
  await page.getByRole('button', { name: 'Close System Setup' }).click();
  await unlock(page, 'Manager');
  await page.getByRole('tab', { name: 'User Database' }).click();
  await page.getByRole('button', { name: 'Edit User Database' }).click();
  await expect(page.getByRole('heading', { name: 'User Database and Management' })).toBeVisible();
  await page.getByRole('button', { name: 'Close User Database' }).click();
  await expect(page.getByRole('heading', { name: 'Manager' })).toBeVisible();
});
