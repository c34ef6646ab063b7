// The toolbar and the tab rows on a tablet and a phone: every command and
// every tab is within the width, with no sideways scroll to guess, and the
// rehearsal tools (crowd and test phone) cover no other button.
import type { Locator, Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual' } }))),
});
test.setTimeout(60_000);

type Box = { x: number; y: number; width: number; height: number };

async function boxes(locator: Locator): Promise<{ name: string; box: Box }[]> {
  return locator.evaluateAll((elements) =>
    elements
      .filter((element) => (element as HTMLElement).offsetParent !== null)
      .map((element) => {
        const r = element.getBoundingClientRect();
        return { name: element.textContent!.trim(), box: { x: r.x, y: r.y, width: r.width, height: r.height } };
      }),
  );
}

async function expectWithinWidth(page: Page, locator: Locator) {
  const width = page.viewportSize()!.width;
  const found = await boxes(locator);
  expect(found.length).toBeGreaterThan(0);
  const outside = found.filter(({ box }) => box.x < 0 || box.x + box.width > width + 0.5).map(({ name }) => name);
  expect(outside).toEqual([]);
}

const overlaps = (a: Box, b: Box) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

for (const device of [
  { name: 'tablet', width: 768, height: 1024 },
  { name: 'phone', width: 390, height: 844 },
]) {
  test(`on a ${device.name} every command and tab is within the width`, async ({ browser, baseURL }) => {
    const context = await browser.newContext({ baseURL, viewport: device, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto('/');
    const toolbar = page.locator('header.toolbar');
    await expect(toolbar.getByRole('button', { name: 'Show Voting', exact: true })).toBeVisible();
    await expectWithinWidth(page, toolbar.getByRole('button'));
    expect(await toolbar.evaluate((element) => element.scrollWidth - element.clientWidth)).toBeLessThanOrEqual(0);
    await expectWithinWidth(page, page.locator('section.panel:not([hidden]) [role="tab"]'));

    // Open, the rehearsal tools lie over no other button of the page.
    await page.getByRole('button', { name: 'Show test phone' }).tap();
    await page.getByRole('button', { name: 'Crowd', exact: true }).tap();
    const tools = await boxes(page.locator('.rehearsal-tools'));
    const others = await boxes(page.locator('button:not(.rehearsal-tools button)'));
    const covered = others.filter(({ box }) => tools.some((tool) => overlaps(tool.box, box))).map(({ name }) => name);
    expect(covered).toEqual([]);
  });
}
