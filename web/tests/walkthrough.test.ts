// What an operator meets on a demo home: the password-guarded panels show
// the console's data as soon as the password is accepted (the page loaded
// them while locked before), the console's lower edge keeps the quick image
// display time reachable, and the celebration panel is readable.
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { readIni, zebconfPath } from './helpers/home';

test.use({ consoleArgs: ['--demo'] });

async function unlock(page: Page, panel: 'Manager' | 'System Setup'): Promise<void> {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: panel, exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill('KV7Lantro');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(prompt).toBeHidden();
}

test('guarded panels show their data once unlocked, without calls while locked', async ({ page }) => {
  const refused: string[] = [];
  page.on('response', (response) => {
    if (response.status() === 403) refused.push(response.url());
  });
  await page.goto('/');
  await expect(page.getByRole('tab', { name: /Authorise Messages/ })).toBeVisible();

  // A word stored in one opening of the Manager panel is listed at the next.
  await unlock(page, 'Manager');
  await page.getByRole('tab', { name: 'Word Filter' }).click();
  const managers = page.locator('section[data-panel="managers"]');
  await managers.getByLabel('Filtered Word', { exact: true }).fill('rubbish');
  await managers.getByLabel('Filtered Word', { exact: true }).press('Enter');
  await expect(managers.getByRole('cell', { name: 'rubbish' })).toBeVisible();
  await managers.getByRole('button', { name: 'Close Manager' }).click();
  await unlock(page, 'Manager');
  await page.getByRole('tab', { name: 'Word Filter' }).click();
  await expect(managers.getByRole('cell', { name: 'rubbish' })).toBeVisible();

  // The GSM Modem tab shows the port in use straight away.
  await unlock(page, 'System Setup');
  await page.getByRole('tab', { name: 'GSM Modem' }).click();
  await expect(page.getByLabel('COM Port')).toHaveValue('virtual');

  expect(refused).toEqual([]);
});

test('the test phone box leaves the quick image display time free', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/');
  const picker = page
    .getByRole('region', { name: 'Display Time for quick images and voting screens' })
    .getByLabel('Display Time', { exact: true });
  await expect(picker).toBeVisible();
  await expect(page.getByRole('button', { name: 'Show test phone' })).toBeVisible();
  // The picker itself, not the box, is what a click at its centre reaches.
  const hit = await picker.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return document.elementFromPoint(box.left + 10, box.top + box.height / 2) === element;
  });
  expect(hit).toBe(true);
  await picker.selectOption({ label: '10 Sec' });
  await expect(picker).toHaveValue('0');

  // A dialog covers the box like the rest of the console.
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Manager', exact: true }).click();
  await expect(page.getByRole('dialog', { name: 'Enter Password' })).toBeVisible();
  const toggle = page.getByRole('button', { name: 'Show test phone' });
  const covered = await toggle.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) !== element;
  });
  expect(covered).toBe(true);
});

// WCAG contrast ratio of two "rgb(r, g, b)" colours.
function contrast(a: string, b: string): number {
  const luminance = (colour: string) => {
    const [r, g, bl] = (colour.match(/\d+(\.\d+)?/g) ?? []).slice(0, 3).map((part) => {
      const c = Number(part) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r! + 0.7152 * g! + 0.0722 * bl!;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light! + 0.05) / (dark! + 0.05);
}

test('the celebration panel is readable and Escape closes it', async ({ page }) => {
  await page.goto('/');
  await page.locator('.quick-button[data-button="3"]').click();
  const panel = page.getByRole('group', { name: 'Select Header and Message' });
  await expect(panel).toBeVisible();
  const colours = await panel.evaluate((element) => {
    const style = getComputedStyle(element);
    return { text: style.color, background: style.backgroundColor };
  });
  expect(contrast(colours.text, colours.background)).toBeGreaterThan(4.5);
  await panel.locator('textarea[name="CelMessage"]').press('Escape');
  await expect(panel).toBeHidden();
});

test('"Show Quick Template" puts the demo home\'s quick template on the output screen', async ({ page }) => {
  await page.goto('/');
  const shownUrl = async () =>
    ((await (await page.request.get('/api/output/current')).json()) as { url: string | null }).url ?? '';
  // The first output tick (8 s after start) shows the message template.
  await expect.poll(shownUrl, { timeout: 20_000 }).toContain('/Blue%20Whirl/');
  await page.getByRole('button', { name: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Show Quick Template' }).click();
  // The quick template of the demo home is "800x600\Blue Circles\1 MSG.htm".
  await expect.poll(shownUrl).toContain('/Blue%20Circles/');
  await expect(page.getByRole('alertdialog')).toHaveCount(0);
});

test('"Setup and Options" stores the message display interval and the number of displayed messages', async ({
  page,
  zebConsole,
}) => {
  await page.goto('/');
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill('KV7Lantro');
  await prompt.getByRole('button', { name: 'OK' }).click();

  const interval = page.getByLabel('Message Display Interval');
  const count = page.getByLabel('Number of Displayed Messages');
  await expect(interval).toHaveValue('1'); // "5" seconds, the default position
  await expect(count).toHaveValue('5'); // "6" messages
  await interval.selectOption({ label: '20' });
  await count.selectOption({ label: '10' });

  const rotation = async () =>
    (await (await page.request.get('/api/moderation/rotation')).json()) as {
      interval: { ms: number };
      displayCount: { count: number };
    };
  await expect.poll(async () => (await rotation()).interval.ms).toBe(20_000);
  await expect.poll(async () => (await rotation()).displayCount.count).toBe(10);
  const zebconf = readIni(zebconfPath(zebConsole.home));
  expect(zebconf.SETUP?.MSGInterval).toBe('4');
  expect(zebconf.SETUP?.NumberDisplayedMSG).toBe('9');
});
