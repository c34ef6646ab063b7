// An axe scan of every panel and every tab of the console (nested tabs
// included), the user database and the output page: no serious or critical
// violation anywhere.
import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { eachTab, kPanels, openPanel } from './helpers/panels';
import { testPhoneSms } from './helpers/testphone';

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200', MSGInterval: '60' } })),
  ),
});
test.setTimeout(90_000);

interface Found {
  where: string;
  rule: string;
  impact: string;
  targets: string[];
}

async function scan(page: Page, where: string): Promise<Found[]> {
  const { violations } = await new AxeBuilder({ page }).analyze();
  return violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => ({ where, rule: v.id, impact: v.impact!, targets: v.nodes.slice(0, 5).map((n) => n.target.join(' ')) }));
}

async function scanned(found: Found[]) {
  expect(found, JSON.stringify(found, null, 1)).toEqual([]);
}

// One test a panel, so the scans run side by side.
for (const caption of kPanels) {
  test(`the ${caption} panel and its tabs`, async ({ page, request, baseURL }) => {
    await page.goto('/');
    if (caption === 'Messages') {
      await testPhoneSms(request, baseURL!, '+447700900301', 'Hello from table 4 😂 😘 ❤️ 🍻');
      await expect(
        page.getByRole('table', { name: 'Messages awaiting authorisation' }).getByRole('row', { name: /table 4/ }),
      ).toBeVisible({ timeout: 20_000 });
    }
    await openPanel(page, caption);
    const found = await scan(page, caption);
    await eachTab(page, async (tab) => void found.push(...(await scan(page, `${caption} / ${tab}`))));
    await scanned(found);
  });
}

test('the user database, with a row menu open', async ({ page, request, baseURL }) => {
  await testPhoneSms(request, baseURL!, '+447700900302', 'A guest for the grid');
  await page.goto('/');
  await openPanel(page, 'System Setup');
  await page.getByRole('tab', { name: /Setup and Options/ }).click();
  await page.getByRole('button', { name: /User Database/i }).first().click();
  await expect(page.locator('section.panel[data-panel="userdata"]')).toBeVisible();
  const found = await scan(page, 'User database');
  await page.getByRole('button', { name: 'Row actions' }).first().click({ timeout: 20_000 });
  await expect(page.getByRole('menu')).toBeVisible();
  found.push(...(await scan(page, 'User database / row menu')));
  await scanned(found);
});

test('the output page', async ({ browser, baseURL }) => {
  const output = await (await browser.newContext({ baseURL, viewport: { width: 1280, height: 720 } })).newPage();
  await output.goto('/output');
  await expect(output.locator('iframe.screen-frame.shown')).toBeAttached({ timeout: 20_000 });
  await scanned(await scan(output, 'Output page'));
});
