// An axe scan of every panel and every tab of the console (nested tabs
// included), the user database and the output page: no serious or critical
// violation anywhere.
import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';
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

// Every tab of the panel in front, and the tabs those open, each scanned once.
async function scanTabs(page: Page, panel: string): Promise<Found[]> {
  const found: Found[] = [];
  const seen = new Set<string>();
  for (;;) {
    const tabs = page.locator('section.panel:not([hidden]) [role="tab"]:visible');
    const names = (await tabs.allTextContents()).map((name) => name.trim().replace(/\s*\(\d+\)$/, ''));
    const next = names.findIndex((name) => !seen.has(name));
    if (next < 0) return found;
    seen.add(names[next]);
    await tabs.nth(next).click();
    await expect(tabs.nth(next)).toHaveAttribute('aria-selected', 'true');
    found.push(...(await scan(page, `${panel} / ${names[next]}`)));
  }
}

async function open(page: Page, caption: string) {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: caption, exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  if (await prompt.isVisible().catch(() => false)) {
    await prompt.getByLabel('Enter Password').fill('KV7Lantro');
    await prompt.getByRole('button', { name: 'OK' }).click();
    await expect(prompt).toBeHidden();
  }
}

async function scanned(found: Found[]) {
  expect(found, JSON.stringify(found, null, 1)).toEqual([]);
}

// One test a panel, so the scans run side by side.
for (const caption of ['Messages', 'Photos and Slideshows', 'Voting', 'Video Source Setup', 'Manager', 'System Setup']) {
  test(`the ${caption} panel and its tabs`, async ({ page, request, baseURL }) => {
    await page.goto('/');
    if (caption === 'Messages') {
      await testPhoneSms(request, baseURL!, '+447700900301', 'Hello from table 4 😂 😘 ❤️ 🍻');
      await expect(
        page.getByRole('table', { name: 'Messages awaiting authorisation' }).getByRole('row', { name: /table 4/ }),
      ).toBeVisible({ timeout: 20_000 });
    }
    await open(page, caption);
    await scanned([...(await scan(page, caption)), ...(await scanTabs(page, caption))]);
  });
}

test('the user database', async ({ page }) => {
  await page.goto('/');
  await open(page, 'System Setup');
  await page.getByRole('tab', { name: /Setup and Options/ }).click();
  await page.getByRole('button', { name: /User Database/i }).first().click();
  await expect(page.locator('section.panel[data-panel="userdata"]')).toBeVisible();
  await scanned(await scan(page, 'User database'));
});

test('the output page', async ({ browser, baseURL }) => {
  const output = await (await browser.newContext({ baseURL, viewport: { width: 1280, height: 720 } })).newPage();
  await output.goto('/output');
  await expect(output.locator('iframe.screen-frame.shown')).toBeAttached({ timeout: 20_000 });
  await scanned(await scan(output, 'Output page'));
});
