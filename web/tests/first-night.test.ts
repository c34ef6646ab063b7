import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

// The demo's files with the test phone as modem and a slow rotation, so an
// authorised message stays in the stack.
test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', MSGInterval: '12' } })),
  ),
});
test.setTimeout(60_000);

interface LowContrast {
  text: string;
  ratio: number;
  color: string;
  background: string;
}

// Every visible text of the page against the colour it is drawn on; the
// texts below 4.5:1 (disabled controls are exempt, as WCAG has it).
function lowContrastTexts(page: Page): Promise<LowContrast[]> {
  return page.evaluate(() => {
    const parse = (colour: string) => {
      const m = colour.match(/rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)/);
      return m ? [Number(m[1]), Number(m[2]), Number(m[3]), m[4] === undefined ? 1 : Number(m[4])] : [0, 0, 0, 0];
    };
    const luminance = ([r, g, b]: number[]) => {
      const f = (c: number) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
      return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
    };
    const over = (top: number[], under: number[]) => top.slice(0, 3).map((c, i) => c * top[3] + under[i] * (1 - top[3]));
    const backgroundOf = (element: Element | null): number[] => {
      const layers: number[][] = [];
      for (let at = element; at; at = at.parentElement) {
        const colour = parse(getComputedStyle(at).backgroundColor);
        if (colour[3] > 0) layers.push(colour);
        if (colour[3] >= 1) break;
      }
      let result = [255, 255, 255];
      for (const layer of layers.reverse()) result = over(layer, result);
      return result;
    };
    const low: LowContrast[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!element || !node.textContent?.trim()) continue;
      if (element.closest(':disabled, [aria-disabled="true"], option')) continue;
      const style = getComputedStyle(element);
      if (style.visibility === 'hidden' || element.getClientRects().length === 0) continue;
      const background = backgroundOf(element);
      const colour = over(parse(style.color), background);
      const [a, b] = [luminance(colour), luminance(background)].sort((x, y) => y - x);
      const ratio = (a + 0.05) / (b + 0.05);
      if (ratio < 4.5)
        low.push({ text: node.textContent.trim().slice(0, 40), ratio: Math.round(ratio * 100) / 100, color: style.color, background: `rgb(${background.map(Math.round).join(',')})` });
    }
    return low;
  });
}

async function openGuarded(page: Page, panel: 'Manager' | 'System Setup') {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: panel, exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill('KV7Lantro');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(prompt).toBeHidden();
}

test('every text meets 4.5:1, selected rows and pressed buttons included, and the focus ring is 2 px or more', async ({
  page,
  request,
  baseURL,
}) => {
  await page.goto('/');
  for (const text of ['first for the stack', 'second waits']) {
    const sent = await request.post(`${baseURL}/api/testphone/sms`, {
      data: { number: '+447700900123', text },
      headers: { Origin: baseURL! },
    });
    expect(sent.ok()).toBeTruthy();
  }
  const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
  await expect(awaiting.getByRole('row', { name: /second waits/ })).toBeVisible({ timeout: 30_000 });
  await page.getByRole('button', { name: 'Authorise', exact: true }).click();
  // The current row of the awaiting grid, the pressed panel button, the status line.
  expect(await lowContrastTexts(page)).toEqual([]);

  await page.getByRole('tab', { name: /Message Stack/ }).click();
  await page.getByRole('table', { name: 'Message stack' }).getByRole('row', { name: /first for the stack/ }).click();
  await page.getByRole('button', { name: 'Show test phone' }).click();
  expect(await lowContrastTexts(page)).toEqual([]);

  await page.getByRole('button', { name: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Voting', exact: true }).hover();
  expect(await lowContrastTexts(page)).toEqual([]);
  await page.keyboard.press('Escape');

  await openGuarded(page, 'System Setup');
  expect(await lowContrastTexts(page)).toEqual([]);
  await page.getByRole('button', { name: 'Close System Setup' }).click();
  await openGuarded(page, 'Manager');
  expect(await lowContrastTexts(page)).toEqual([]);

  // Keyboard focus shows a ring of 2 px or more.
  await page.getByRole('button', { name: 'Close Manager' }).focus();
  await page.keyboard.press('Tab');
  const ring = await page.evaluate(() => {
    const style = getComputedStyle(document.activeElement!);
    return { width: parseFloat(style.outlineWidth), style: style.outlineStyle };
  });
  expect(ring.style).not.toBe('none');
  expect(ring.width).toBeGreaterThanOrEqual(2);
});

test('every page has its icon: nothing asked for is missing', async ({ page, request, baseURL }) => {
  const missing: string[] = [];
  page.on('response', (response) => {
    if (response.status() === 404) missing.push(response.url());
  });
  for (const address of ['/', '/output']) {
    await page.goto(address);
    await page.waitForLoadState('networkidle');
  }
  const icon = await request.get(`${baseURL}/favicon.ico`);
  expect(icon.status()).toBe(200);
  expect(icon.headers()['content-type']).toBe('image/x-icon');
  expect(missing).toEqual([]);
});

test('the message display interval says its unit', async ({ page }) => {
  await page.goto('/');
  await openGuarded(page, 'System Setup');
  await expect(page.getByLabel('Message Display Interval')).toBeVisible();
  await expect(page.locator('.rotation-options .field', { hasText: 'Message Display Interval' })).toContainText('seconds');
});
