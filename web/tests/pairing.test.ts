import type { Browser, Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

// The PC's browser on loopback; phones reach the console's HTTPS listener on
// the venue network (every address of this machine, a port of its choosing).
test.use({
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())),
  consoleArgs: ['--venue-listen', '0.0.0.0:0'],
});

const usedUp = 'This pairing link has expired or was already used';

async function showPairingCode(page: Page): Promise<string> {
  await page.goto('/');
  const manager = page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Manager', exact: true });
  // The toolbar comes alive once start-up is over.
  await expect(manager).toBeEnabled();
  await manager.click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill('fixture-manager');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: 'Pair a Phone' }).click();
  return nextCode(page);
}

async function nextCode(page: Page): Promise<string> {
  const shown = page.locator('svg.pairing-qr');
  const before = (await shown.count()) > 0 ? await shown.getAttribute('aria-label') : null;
  await page.getByRole('button', { name: 'Show Pairing Code' }).click();
  const code = page.getByRole('img', { name: /\/pair#/ });
  if (before) await expect(code).not.toHaveAttribute('aria-label', before);
  return (await code.getAttribute('aria-label'))!;
}

async function phone(browser: Browser) {
  return browser.newContext({
    ignoreHTTPSErrors: true,
    viewport: { width: 390, height: 844 },
    hasTouch: true,
    userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148',
  });
}

test('a pairing code logs one phone in for the message panel only, once', async ({ page, browser }) => {
  const link = await showPairingCode(page);
  const venue = new URL(link).origin;
  expect(venue).toMatch(/^https:\/\//);
  await expect(page.locator('.pairing-fingerprint code')).toHaveText(/^([0-9A-F]{2}:){31}[0-9A-F]{2}$/);
  await expect(page.getByRole('link', { name: 'Download the venue certificate' })).toHaveAttribute('href', '/ca.crt');

  const paired = await phone(browser);
  const tablet = await paired.newPage();
  await tablet.goto(link);
  await expect(tablet).toHaveURL(`${venue}/`);
  await expect(tablet.locator('section[data-panel="messages"]')).toBeVisible();
  await expect(tablet.getByRole('navigation', { name: 'Panels' })).toHaveCount(0);

  // Its session: secure, the message panel's calls only, no password prompt.
  const [cookie] = await paired.cookies(venue);
  expect(cookie).toMatchObject({ name: 'zeb_session', secure: true, httpOnly: true, sameSite: 'Strict' });
  expect((await tablet.request.get(`${venue}/api/moderation/counts`)).status()).toBe(200);
  for (const path of ['/api/voting/questions', '/api/pairing/devices', '/api/locks']) {
    expect((await tablet.request.get(`${venue}${path}`)).status(), path).toBe(403);
  }
  const unlock = await tablet.request.post(`${venue}/api/locks/unlock`, {
    data: { purpose: 'ManagersPanel', password: 'fixture-manager' },
    headers: { Origin: venue },
  });
  expect(unlock.status()).toBe(403);

  // The same link in another browser no longer works.
  const late = await browser.newContext({ ignoreHTTPSErrors: true });
  const other = await late.newPage();
  await other.goto(link);
  await expect(other.getByRole('alert')).toHaveText(usedUp);
  await other.goto(`${venue}/`);
  await expect(other).toHaveURL(`${venue}/login`);

  // The PC lists the phone and revokes it: the phone is logged out.
  const row = page.getByRole('row', { name: /iPhone/ });
  await expect(row).toBeVisible();
  await row.getByRole('button', { name: 'Revoke' }).click();
  await expect(page.getByText('No device is paired.')).toBeVisible();
  expect((await tablet.request.get(`${venue}/api/moderation/counts`)).status()).toBe(401);
  await tablet.reload();
  await expect(tablet).toHaveURL(`${venue}/login`);
  await late.close();
  await paired.close();
});

test('a new code replaces the one not used, and plain HTTP to the venue port is sent to HTTPS', async ({
  page,
  browser,
}) => {
  const first = await showPairingCode(page);
  const second = await nextCode(page);
  expect(second).not.toBe(first);

  const context = await phone(browser);
  const tablet = await context.newPage();
  await tablet.goto(first);
  await expect(tablet.getByRole('alert')).toHaveText(usedUp);

  const venue = new URL(second);
  const plain = await tablet.request.get(`http://${venue.host}/output`, { maxRedirects: 0 });
  expect(plain.status()).toBe(301);
  expect(plain.headers()['location']).toBe(`https://${venue.host}/output`);
  const certificate = await tablet.request.get(`http://${venue.host}/ca.crt`);
  expect(certificate.status()).toBe(200);
  expect(await certificate.text()).toContain('BEGIN CERTIFICATE');

  await tablet.goto(second);
  await expect(tablet.locator('section[data-panel="messages"]')).toBeVisible();
  await context.close();
});
