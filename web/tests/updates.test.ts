// The update settings of System Setup, which the console's update check and
// zebupdatemanager share, and the update manager's close, which no browser
// can use even with the token in hand.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';

test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())) });

const master = 'KV7Lantro';
const publicKey = 'Jc3KVyWTbs8Ar7fDkJfGGj6RcyFKbm8E5u5n8yXqJQw=';

test('System Setup stores the update server, its CA file and the public key', async ({ page, zebConsole }) => {
  await page.goto('/');
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();

  const server = page.getByLabel('Update server');
  await server.fill('http://updates.example/zeb');
  await server.blur();
  await expect(page.getByText("The update server's address must begin with https://")).toBeVisible();
  await page.getByRole('button', { name: 'OK' }).click();
  await expect(server).toHaveValue('');

  await server.fill('https://updates.example/zeb');
  await server.blur();
  const key = page.getByLabel('Update public key');
  await key.fill('not a key');
  await key.blur();
  await expect(page.getByText('The update public key is the 44 characters zebupdatemanager --keygen printed')).toBeVisible();
  await page.getByRole('button', { name: 'OK' }).click();
  await key.fill(publicKey);
  await key.blur();
  const caFile = page.getByLabel('Update CA file');
  await caFile.fill(zebconfPath(zebConsole.home));  // any file that exists
  await caFile.blur();

  await expect
    .poll(() => readIni(zebconfPath(zebConsole.home)).SETUP)
    .toMatchObject({
      UpdateServer: 'https://updates.example/zeb',
      UpdatePublicKey: publicKey,
      UpdateCAFile: zebconfPath(zebConsole.home),
    });
});

test('a browser page cannot close the console for the update manager', async ({ page, zebConsole }) => {
  await page.goto('/');
  const file = readFileSync(join(zebConsole.home, 'Conf', 'console-close.token'), 'latin1');
  const token = /Token=(\w+)/.exec(file)?.[1] ?? '';
  expect(token).toHaveLength(64);
  const answer = await page.evaluate(async (token) => {
    const response = await fetch('/api/updater/close', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Zeb-Close-Token': token },
      body: '{}',
    });
    return response.status;
  }, token);
  expect(answer).toBe(403);
  const health = await page.evaluate(async () => (await fetch('/api/health')).status);
  expect(health).toBe(200);
  expect(zebConsole.output().stdout).not.toContain('ZebConsole closed');
});
