// The rehearsal crowd on a demo console (the virtual modem): started from its
// box beside the test phone, its SMS fill the moderation queue with the live
// count rising, until stopped. Off the virtual modem it is not
// offered.
import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

test.setTimeout(60_000);

test.describe('on the virtual modem', () => {
  test.use({
    consoleArgs: ['--demo'],
    prepareHome: homeWith((home) =>
      writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200', MSGInterval: '60' } })),
    ),
  });

  test('the crowd fills the queue with a live count until stopped', async ({ page }) => {
    await page.goto('/');
    const box = page.getByRole('complementary', { name: 'Crowd' });
    await box.getByRole('button', { name: 'Crowd' }).click();
    await box.getByLabel('Guests').fill('5');
    await box.getByLabel('SMS a minute').fill('600');
    await box.getByRole('button', { name: 'Start' }).click();
    const count = box.getByRole('status');
    await expect(count).toHaveText(/Texting: ([1-9]\d*) SMS sent/);
    const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
    await expect(awaiting.getByRole('row').nth(3)).toBeVisible({ timeout: 30_000 });
    await expect(count).toHaveText(/Texting: ([1-9]\d+) SMS sent/, { timeout: 30_000 });

    await box.getByRole('button', { name: 'Stop' }).click();
    await expect(count).toHaveText(/Stopped: \d+ SMS sent/);
    await expect(box.getByRole('button', { name: 'Stop' })).toBeDisabled();
  });

  test('bad numbers get a clear answer', async ({ page }) => {
    await page.goto('/');
    const box = page.getByRole('complementary', { name: 'Crowd' });
    await box.getByRole('button', { name: 'Crowd' }).click();
    await box.getByLabel('Guests').fill('0');
    await box.getByRole('button', { name: 'Start' }).click();
    await expect(page.getByRole('alertdialog')).toContainText('Choose from 1 to 900 guests');
  });
});

test.describe('on a real modem', () => {
  test.use({
    prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: '/dev/ttyS0' } }))),
  });

  test('the crowd is not offered', async ({ page, request, baseURL }) => {
    await page.goto('/');
    await expect(page.getByRole('complementary', { name: 'Test phone' })).toBeVisible();
    const state = await (await request.get(`${baseURL}/api/crowd`)).json();
    expect(state.available).toBe(false);
    await expect(page.getByRole('complementary', { name: 'Crowd' })).toHaveCount(0);
    const start = await request.post(`${baseURL}/api/crowd/start`, {
      data: { guests: 5, perMinute: 60 },
      headers: { Origin: baseURL! },
    });
    expect(start.status()).toBe(409);
  });
});
