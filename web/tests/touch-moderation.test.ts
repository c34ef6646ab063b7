// The message panel on a phone (390x844) and a tablet (768x1024), driven by
// touch: the page fits the device's width, rows and actions are touch
// targets of at least 44 px, the editor and its three actions are on the
// screen with the selected row, and a guest's message is authorised by taps.
// Screenshots of both are kept under tests/screenshots/ (written again with
// ZEB_UPDATE_SCREENSHOTS=1; a plain run attaches them to its report and leaves
// the tree and other runs alone). The other panels stay within the width too.
import type { APIRequestContext, Page } from '@playwright/test';
import { writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

const guest = '+447700900654';
const screenshots = fileURLToPath(new URL('./screenshots/', import.meta.url));

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual' } }))),
});

test.setTimeout(90_000);

const sms = (request: APIRequestContext, baseURL: string, text: string) =>
  testPhoneSms(request, baseURL, guest, text);

async function sidewaysOverflow(page: Page): Promise<number> {
  return page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
}

async function expectTouchTarget(page: Page, name: string) {
  const box = await page.getByRole('button', { name, exact: true }).boundingBox();
  expect(box, name).not.toBeNull();
  expect(box!.height, name).toBeGreaterThanOrEqual(44);
  expect(box!.width, name).toBeGreaterThanOrEqual(44);
  // On the screen: reachable without scrolling away from the list.
  expect(box!.y + box!.height, name).toBeLessThanOrEqual(page.viewportSize()!.height);
}

for (const device of [
  { name: 'phone', width: 390, height: 844 },
  { name: 'tablet', width: 768, height: 1024 },
]) {
  test(`the message panel on a ${device.name} (${device.width}x${device.height}) authorises by touch`, async ({
    browser,
    request,
    baseURL,
  }, testInfo) => {
    const context = await browser.newContext({
      baseURL,
      viewport: { width: device.width, height: device.height },
      hasTouch: true,
      isMobile: true,
      deviceScaleFactor: 2,
    });
    const page = await context.newPage();
    await page.goto('/');
    const grid = page.getByRole('table', { name: 'Messages awaiting authorisation' });
    await expect(grid).toBeVisible();

    const texts = ['See you at the bar at nine, save me a seat by the window please', 'Happy birthday Sam!', 'Play some disco'];
    for (const text of texts) await sms(request, baseURL!, text);
    const row = grid.getByRole('row', { name: texts[1] });
    await expect(row).toBeVisible({ timeout: 30_000 });
    await expect(grid.locator('tbody tr')).toHaveCount(texts.length);

    await row.tap();
    await expect(page.locator('textarea[name="MsgDBMemo"]')).toHaveValue(texts[1]);
    expect((await row.boundingBox())!.height).toBeGreaterThanOrEqual(44);
    for (const action of ['Authorise', 'Disregard', 'Ban User']) await expectTouchTarget(page, action);
    expect(await sidewaysOverflow(page)).toBeLessThanOrEqual(0);
    const shotName = `messages-${device.width}x${device.height}.png`;
    const shot = await page.screenshot({ path: testInfo.outputPath(shotName), fullPage: true });
    await testInfo.attach(shotName, { body: shot, contentType: 'image/png' });
    if (process.env.ZEB_UPDATE_SCREENSHOTS === '1') writeFileSync(`${screenshots}${shotName}`, shot);

    await page.getByRole('button', { name: 'Authorise', exact: true }).tap();
    await expect(grid.getByRole('row', { name: texts[1] })).toHaveCount(0);
    await expect(grid.locator('tbody tr')).toHaveCount(texts.length - 1);

    // The other tabs and panels keep to the width as well.
    await page.getByRole('tab', { name: 'Private Chat' }).tap();
    await expect(page.getByText('Activate Private Chat', { exact: true })).toBeVisible();
    expect(await sidewaysOverflow(page), 'Private Chat').toBeLessThanOrEqual(0);
    const panels = page.getByRole('navigation', { name: 'Panels' });
    for (const panel of ['Voting', 'Photos and Slideshows']) {
      await panels.getByRole('button', { name: panel, exact: true }).tap();
      await expect(page.locator('section.panel:not([hidden])')).toBeVisible();
      expect(await sidewaysOverflow(page), panel).toBeLessThanOrEqual(0);
    }
    await context.close();
  });
}
