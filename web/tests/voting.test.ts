// Voting and the prize draws against a real console on the virtual modem:
// the operator sets up a vote, guests vote from the test phone and the
// panel's result labels move without a reload, the results screen goes on
// the output page, and a drawn winner's SMS leaves through the modem.
import type { Page } from '@playwright/test';
import { copyFile, mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

const master = 'KV7Lantro';
const shipped = fileURLToPath(new URL('../../assets/Conf', import.meta.url));

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith(async (home) => {
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200' } }));
    await mkdir(join(home, 'Conf', 'Picture Messages'), { recursive: true });
    await copyFile(join(shipped, 'Quick Images', 'cheers.png'), join(home, 'Conf', 'Picture Messages', 'band.png'));
  }),
});
test.setTimeout(120_000);

const sms = testPhoneSms;

const panelButton = (page: Page, caption: string) =>
  page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: caption, exact: true });
const result = (page: Page, letter: string) => page.getByRole('status', { name: `Result ${letter}` });

async function answerDialog(page: Page, button: string): Promise<void> {
  const dialog = page.getByRole('alertdialog');
  await dialog.getByRole('button', { name: button }).click();
  await expect(dialog).toHaveCount(0);
}

async function enablePrizeSending(page: Page): Promise<void> {
  await panelButton(page, 'System Setup').click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: 'General Options' }).click();
  await page.getByLabel('Enable prize winner sending').check();
  await expect(page.getByLabel('Enable prize winner sending')).toBeChecked();
  await page.getByRole('tab', { name: 'Setup and Options' }).click();
  await page.getByLabel('Vote text').fill('Text your choice to');
  await page.getByRole('button', { name: 'Close System Setup' }).click();
}

test('a vote from set-up to the winner SMS', async ({ page, browser, request, baseURL, zebConsole }, testInfo) => {
  await page.goto('/');
  await expect(panelButton(page, 'Voting')).toBeEnabled({ timeout: 20_000 });
  await enablePrizeSending(page);
  await expect.poll(() => readIni(zebconfPath(zebConsole.home)).SETUP?.VoteText).toBe('Text your choice to');

  await panelButton(page, 'Voting').click();
  const setup = page.getByRole('tabpanel', { name: 'Voting Setup' });
  // Nothing is set in this run yet.
  await page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Show Voting', exact: true }).click();
  await expect(page.getByRole('alertdialog')).toContainText('You have not set up the voting yet');
  await answerDialog(page, 'OK');

  await setup.getByLabel('Template').selectOption('Blue Circles - 6 Votes');
  await setup.getByLabel('Question').fill('Which song closes the night?');
  await setup.getByLabel('A', { exact: true }).fill('Mr Brightside');
  await setup.getByLabel('B', { exact: true }).fill('Dancing "Queen"');
  await setup.getByLabel('C', { exact: true }).fill('Sweet Caroline');
  await setup.getByRole('group', { name: 'Picture A' }).getByRole('button', { name: 'Change' }).click();
  await page.getByRole('dialog', { name: 'Choose a vote picture' }).getByRole('button', { name: 'band.png' }).click();
  const pictureA = setup.getByRole('img', { name: 'Picture A' });
  await expect(pictureA).toHaveAttribute('src', '/api/home-files/Conf/Picture%20Messages/band.png');
  // The PNG loads (it was refused once: the guests' folders served JPEG and Flash only).
  await expect.poll(() => pictureA.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBeGreaterThan(0);
  await setup.getByRole('button', { name: 'Set Vote' }).click();
  // "0%" shows before the vote is set too: the confirmation says the call is done.
  await expect(setup.getByRole('status').filter({ hasText: 'The vote is set' })).toBeVisible();
  await expect(result(page, 'A')).toHaveText('0%');
  expect(readIni(zebconfPath(zebConsole.home)).VOTES?.PicA).toContain('Conf/Picture Messages/band.png');

  // Guests vote; the labels move as the votes come in, without a reload.
  await sms(request, baseURL!, '+447700900101', 'vote a');
  await sms(request, baseURL!, '+447700900102', 'A');
  await sms(request, baseURL!, '+447700900103', 'Vote b');
  await sms(request, baseURL!, '+447700900104', 'vote ab');
  await expect(result(page, 'A')).toHaveText('66.7%', { timeout: 45_000 });
  await expect(result(page, 'B')).toHaveText('33.3%');
  await expect(result(page, 'C')).toHaveText('0.0%');
  await expect(page.getByRole('status', { name: 'Votes counted:' })).toHaveText('3');

  // The results screen on the output page.
  const output = await browser.newPage({ baseURL, viewport: { width: 1280, height: 720 } });
  await output.goto('/output');
  await page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Show Voting Results' }).click();
  await expect(panelButton(page, 'Messages')).toHaveAttribute('aria-pressed', 'true');
  const screen = output.frameLocator('iframe.screen-frame.shown');
  await expect(screen.getByText('Which song closes the night?')).toBeVisible({ timeout: 30_000 });
  await expect(screen.getByText('A) Mr Brightside')).toBeVisible();
  await expect(screen.getByText('B) Dancing "Queen"')).toBeVisible();
  await expect(screen.locator('.pct').first()).toHaveText('67%');
  await expect(screen.getByText('Votes counted: 3')).toBeVisible();
  await expect(screen.getByText(/Text your choice to/)).toBeVisible();
  // Picture A on the vote screen: the PNG from "Picture Messages", by its token.
  const background = await screen.locator('.pic').first().evaluate((pic) => getComputedStyle(pic).backgroundImage);
  const picture = /url\("?(.*?)"?\)/.exec(background)?.[1] ?? '';
  expect(new URL(picture).pathname).toMatch(/^\/home-files\/guest\/[0-9a-f]{64}\.png$/);
  const loaded = await output.request.get(picture);
  expect(loaded.status()).toBe(200);
  expect(loaded.headers()['content-type']).toBe('image/png');
  // The bars grow to their values; the picture is taken once they are there.
  await screen
    .locator('.bar')
    .first()
    .evaluate((bar) => Promise.all(bar.getAnimations().map((animation) => animation.finished)));
  const shot = await output.screenshot({ path: testInfo.outputPath('voting-results.png') });
  await testInfo.attach('results screen', { body: shot, contentType: 'image/png' });

  // Draw a winner among the voters of A and text them.
  await panelButton(page, 'Voting').click();
  await setup.getByLabel('Winning answer A').check();
  await page.getByRole('tab', { name: 'Send Winner SMS' }).click();
  const winnerTab = page.getByRole('tabpanel', { name: 'Send Winner SMS' });
  await winnerTab.getByRole('button', { name: 'Send SMS' }).click();
  await expect(page.getByRole('alertdialog')).toContainText('You need select a winner first');
  await answerDialog(page, 'OK');

  await winnerTab.getByRole('button', { name: 'Pick Winner' }).click();
  const winners = winnerTab.getByRole('listbox', { name: 'Winners' });
  await expect(winners.getByRole('option')).toHaveCount(1);
  const line = (await winners.getByRole('option').textContent()) ?? '';
  const winner = /Number: (\+4477009001\d\d)$/.exec(line)?.[1];
  expect(['+447700900101', '+447700900102']).toContain(winner);
  const code = /Auth Code is : (\d+) - Generated at /.exec(
    (await winnerTab.getByRole('listbox', { name: 'Authentication code' }).getByRole('option').textContent()) ?? '',
  )?.[1];
  expect(Number(code)).toBeGreaterThan(0);

  const confirmBox = winnerTab.getByLabel('Please type YES in this box before you send a SMS');
  await expect(confirmBox).toHaveValue('NO');
  await confirmBox.fill('Yes');
  await winnerTab.getByLabel('Winner message').fill('Well done!\n');
  await winnerTab.getByRole('button', { name: 'Send SMS' }).click();
  await expect(page.getByRole('alertdialog')).toContainText('you must have credit on your phone');
  await expect(confirmBox).toHaveValue('NO');
  await answerDialog(page, 'Yes');

  await expect
    .poll(
      async () => {
        const sent = await request.get(`${baseURL}/api/testphone/sent`);
        return ((await sent.json()).sent as { number: string; text: string }[]).find((s) => s.number === winner)?.text;
      },
      { timeout: 45_000 },
    )
    .toMatch(new RegExp(`^USER\\d+ Well done! ${code}$`));

  // The 16:9 template reads the answers inside a script: the quote in answer
  // B stays inside its string.
  await page.getByRole('tab', { name: 'Voting Setup' }).click();
  await setup.getByLabel('Template').selectOption('Blue Circles HD - 8 Votes');
  await setup.getByRole('button', { name: 'Set Vote' }).click();
  await expect(result(page, 'A')).toHaveText('0%');
  await page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Show Voting Results' }).click();
  await expect(screen.locator('html[data-answers="3"]')).toHaveCount(1, { timeout: 30_000 });
  await expect(screen.locator('.pct').first()).toHaveText('67%');
  await screen
    .locator('.bar')
    .first()
    .evaluate((bar) => Promise.all(bar.getAnimations().map((animation) => animation.finished)));
  const wide = await output.screenshot({ path: testInfo.outputPath('voting-results-hd.png') });
  await testInfo.attach('results screen, 16:9', { body: wide, contentType: 'image/png' });
  await output.close();
});

test('with prize sending off the draw controls are disabled and the notice shows', async ({ page }) => {
  await page.goto('/');
  await expect(panelButton(page, 'Messages')).toBeEnabled({ timeout: 20_000 });
  await page.getByRole('tab', { name: 'Prize Picker' }).click();
  const prize = page.getByRole('tabpanel', { name: 'Prize Picker' });
  await expect(prize.getByRole('note')).toHaveText(/Prize Picker\s+Disabled/);
  await expect(prize.getByRole('button', { name: 'Pick Winner' })).toBeDisabled();
  await expect(prize.getByRole('button', { name: 'Send SMS' })).toBeDisabled();
  await expect(prize.getByLabel('Winner message')).toBeDisabled();
});
