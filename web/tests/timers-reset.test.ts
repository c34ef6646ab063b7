import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

// The test phone as modem and a 5 s rotation, so the rotation can be seen going on.
test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', MSGInterval: '1' } }))),
});
test.setTimeout(60_000);

test('a double-click on the logo resets the timers, says "Timers Reset", and the rotation goes on', async ({
  page,
  request,
  baseURL,
}) => {
  await page.goto('/');
  const logo = page.getByRole('img', { name: /logo/ });
  // The logo shows once the Photos and Slideshows panel has been opened.
  await expect(logo).toHaveCount(0);
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Photos and Slideshows' }).click();
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Messages' }).click();
  await expect(logo).toBeVisible();

  await logo.dblclick();
  const message = page.getByRole('alertdialog').filter({ hasText: 'Timers Reset' });
  await expect(message).toBeVisible();
  await message.getByRole('button', { name: 'OK' }).click();

  // The poll and the rotation run again: an SMS is read and goes up on the screen.
  const sent = await request.post(`${baseURL}/api/testphone/sms`, {
    data: { number: '+447700900123', text: 'after the reset' },
    headers: { Origin: baseURL! },
  });
  expect(sent.ok()).toBeTruthy();
  const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
  await expect(awaiting.getByRole('row', { name: /after the reset/ })).toBeVisible({ timeout: 30_000 });
  await page.getByRole('button', { name: 'Authorise', exact: true }).click();
  await page.getByRole('tab', { name: /Displayed messages/ }).click();
  await expect(page.getByText('after the reset').first()).toBeVisible({ timeout: 30_000 });
  await expect(page.getByRole('status', { name: 'Status line' }).getByLabel('Queue status')).toContainText('Stack 0', {
    timeout: 30_000,
  });
});
