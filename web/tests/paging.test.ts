// The queue grids of the message panel read a long queue a page at a time
// as the operator scrolls, and a new message joins what is shown without the
// list being read again.
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

// The rotation waits a minute, so the stack keeps its rows while the test looks.
test.use({
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', MSGInterval: '12' } })),
  ),
});

test.setTimeout(60_000);

const pageRows = 100;

function fillQueue(home: string, state: string, rows: number): void {
  sql(
    home,
    `WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ${rows})
     INSERT INTO Messages (Number, User, Msg, Time, State, TimeStamp)
     SELECT 'guest', 'Guest', '${state} message ' || x, '07/03/2024 21:00:00', '${state}', '2024-03-07 21:00:00.000' FROM n`,
  );
}

const grid = (page: Page, name: string) => page.getByRole('table', { name });
const dataRows = (page: Page, name: string) => grid(page, name).locator('tbody tr[data-id]');

for (const queue of [
  { state: 'Auth', tab: /Authorise Messages/, grid: 'Messages awaiting authorisation' },
  { state: 'Stack', tab: /Message Stack/, grid: 'Message stack' },
]) {
  test(`the ${queue.grid} grid scrolls on to its next page`, async ({ page, zebConsole }) => {
    fillQueue(zebConsole.home, queue.state, pageRows + 30);
    await page.goto('/');
    await page.getByRole('tab', { name: queue.tab }).click();
    await expect(dataRows(page, queue.grid)).toHaveCount(pageRows);

    await grid(page, queue.grid).locator('tr.grid-more').scrollIntoViewIfNeeded();
    await expect(dataRows(page, queue.grid)).toHaveCount(pageRows + 30);
    await expect(dataRows(page, queue.grid).last()).toContainText(`${queue.state} message ${pageRows + 30}`);
    await expect(grid(page, queue.grid).locator('tr.grid-more')).toHaveCount(0);
  });
}

test('a new message joins the awaiting grid without the list being read again', async ({
  page,
  request,
  baseURL,
  zebConsole,
}) => {
  fillQueue(zebConsole.home, 'Auth', 20);
  await page.goto('/');
  const rows = dataRows(page, 'Messages awaiting authorisation');
  await expect(rows).toHaveCount(20);

  // What each read of the queue answered: the new message must come as a
  // change, never with the list read again.
  const answers: { path: string; body: string }[] = [];
  page.on('response', async (response) => {
    const path = new URL(response.url()).pathname;
    if (path.startsWith('/api/moderation/awaiting')) answers.push({ path, body: await response.text() });
  });
  await testPhoneSms(request, baseURL!, '+447700900123', 'Joined without a reload');
  await expect(rows).toHaveCount(21, { timeout: 30_000 });
  await expect(rows.last()).toContainText('Joined without a reload');
  await expect(rows.first()).toContainText('Auth message 1');
  const carried = (path: string) => answers.some((a) => a.path === path && a.body.includes('Joined without a reload'));
  await expect.poll(() => carried('/api/moderation/awaiting/changes')).toBe(true);
  expect(carried('/api/moderation/awaiting')).toBe(false);
});
