import { networkInterfaces } from 'node:os';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

// Listening on every address, the console asks each browser to log in first.
test.use({
  listenHost: '0.0.0.0',
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())),
});

test('a browser logs in before it sees the console; the output page needs no login', async ({ page, browser, baseURL }) => {
  await page.goto('/');
  await expect(page).toHaveURL(/\/login$/);
  const password = page.getByLabel('Password');

  await expect(page.getByText('Log in with the system, the manager or the master password.')).toBeVisible();
  await password.fill('not it');
  await page.getByRole('button', { name: 'Log in' }).click();
  await expect(page.getByRole('alert')).toHaveText('Incorrect Password');
  await expect(password).toHaveValue('');

  await password.fill('KV7Lantro');
  await page.getByRole('button', { name: 'Log in' }).click();
  await expect(page).toHaveURL(`${baseURL}/`);
  await expect(page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Messages', exact: true })).toBeVisible();

  // Another browser, not logged in: the console's calls are refused, the output screen is not.
  const other = await browser.newContext({ baseURL, ignoreHTTPSErrors: true });
  const screen = await other.newPage();
  await screen.goto('/output');
  await expect(screen).toHaveURL(/\/output$/);
  await expect(screen.locator('body')).toHaveCSS('background-color', 'rgb(0, 0, 0)');
  expect((await screen.request.get('/api/login')).ok()).toBe(true);
  const refused = await screen.request.get('/api/state');
  expect(refused.status()).toBe(401);
  expect(await refused.json()).toEqual({ error: 'login required' });
  await other.close();
});

// This machine's own address beyond loopback: a browser that comes from it is,
// to the console, another device on the venue network.
function lanAddress(): string | undefined {
  for (const entries of Object.values(networkInterfaces()))
    for (const entry of entries ?? []) if (entry.family === 'IPv4' && !entry.internal) return entry.address;
  return undefined;
}

test('from the venue network the login page names the passwords it takes, and the master password is not one', async ({
  browser,
  baseURL,
}) => {
  const lan = lanAddress();
  test.skip(!lan, 'this machine has no address beyond loopback');
  const venueURL = baseURL!.replace('127.0.0.1', lan!);
  const tablet = await browser.newContext({ baseURL: venueURL, ignoreHTTPSErrors: true });
  const page = await tablet.newPage();
  await page.goto('/login');
  await expect(page.getByText('Log in with the system or the manager password.')).toBeVisible();
  const password = page.getByLabel('Password');
  await password.fill('KV7Lantro');
  await page.getByRole('button', { name: 'Log in' }).click();
  await expect(page.getByRole('alert')).toHaveText('Incorrect Password');
  await expect(page).toHaveURL(/\/login$/);
  await tablet.close();
});
