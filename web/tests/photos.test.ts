// The "Photos  " tab against a real console: a guest's picture dropped into
// the Bluetooth folder is asked about, previewed, shown on the output page
// for its display time and the screen returns to the messages; pictures and
// Flash movies uploaded from the console, turned, and deleted with both
// questions.
import type { Page } from '@playwright/test';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { expect, test } from './fixtures/console';
import { tinyMovie } from './helpers/flash';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

const shipped = fileURLToPath(new URL('../../assets/Conf', import.meta.url));
const stampedName = /^[A-Z][a-z]{2}_\d{2}_[A-Z][a-z]{2}_\d{4}_\d{2}_\d{2}_\d{2}\.jpg$/;

// Width and height from a JPEG's frame header.
function jpegSize(bytes: Buffer): { width: number; height: number } {
  for (let at = 2; at + 9 < bytes.length; ) {
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xc3) return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    at += 2 + length;
  }
  throw new Error('no frame header');
}

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())),
});
test.setTimeout(90_000);

const library = (page: Page) => page.getByRole('listbox', { name: 'Picture library' });
const question = (page: Page, text: string) => page.getByRole('alertdialog').filter({ hasText: text });
const screen = (output: Page) => output.frameLocator('iframe.screen-frame.shown');

test('a dropped picture is asked about, shown for its 10 seconds and the messages come back', async ({
  page,
  browser,
  baseURL,
  zebConsole,
}) => {
  const output = await browser.newPage({ baseURL, viewport: { width: 1280, height: 720 } });
  await output.goto('/output');
  await page.goto('/');
  await expect(page.getByRole('button', { name: 'Photos and Slideshows' })).toBeEnabled({ timeout: 20_000 });

  await writeFile(join(zebConsole.home, 'Conf', 'Bluetooth Received', 'IMG_0042.jpg'),
                  await readFile(join(shipped, 'Splash Background', 'splashscreen.jpg')));
  const ask = question(page, 'New Picture recived via Bluetooth, would you like to view it?');
  await expect(ask).toBeVisible({ timeout: 25_000 });
  await ask.getByRole('button', { name: 'Yes' }).click();

  // The Photos tab comes to front with the picture in its preview.
  const preview = page.getByRole('img', { name: stampedName });
  await expect(preview).toBeVisible();
  const name = (await preview.getAttribute('alt'))!;
  expect(await readdir(join(zebConsole.home, 'Conf', 'Bluetooth Received'))).toEqual([]);
  await expect(library(page).getByRole('option', { name })).toBeVisible();
  await page.getByRole('radio', { name: 'Received but not displayed' }).check();
  await expect(library(page).getByRole('option')).toHaveCount(1);

  await page.getByLabel('Caption').fill('Table 4 says hi');
  await page.getByRole('button', { name: 'Display Image' }).click();
  // The screen names a guest's picture by its token, never by its stored name.
  const shown = screen(output).locator('img[src^="/home-files/guest/"][src$=".jpg"]');
  await expect(shown).toBeVisible({ timeout: 10_000 });
  const shownAt = Date.now();
  await expect(screen(output).getByText('Table 4 says hi')).toBeVisible();
  // Displayed: no longer "Received but not displayed".
  await expect(library(page).getByRole('option')).toHaveCount(0);

  await expect(shown).toHaveCount(0, { timeout: 20_000 });
  expect(Date.now() - shownAt).toBeGreaterThan(8_000);
  await expect(screen(output).locator('.entry').first()).toBeAttached();
  await output.close();
});

test('many pictures at once are asked about one at a time', async ({ page, zebConsole }) => {
  await page.goto('/');
  await expect(page.getByRole('button', { name: 'Photos and Slideshows' })).toBeEnabled({ timeout: 20_000 });
  const picture = await readFile(join(shipped, 'Splash Background', 'splashscreen.jpg'));
  for (const name of ['a.jpg', 'b.jpg', 'c.jpg'])
    await writeFile(join(zebConsole.home, 'Conf', 'Bluetooth Received', name), picture);
  test.setTimeout(120_000);
  const ask = question(page, 'New Picture recived via Bluetooth');
  const library = join(zebConsole.home, 'Conf', 'Picture Messages');
  // All three are in (a tick apart: one name a second) before the first answer.
  await expect.poll(async () => (await readdir(library)).length, { timeout: 60_000 }).toBe(3);
  for (let answered = 0; answered < 3; answered++) {
    await expect(ask).toHaveCount(1);
    await ask.getByRole('button', { name: 'No' }).click();
  }
  await expect(ask).toHaveCount(0);
});

test('a picture answered on one page is no longer asked about on another', async ({ page, browser, baseURL, zebConsole }) => {
  const phone = await browser.newPage({ baseURL, viewport: { width: 390, height: 844 } });
  for (const each of [page, phone]) {
    await each.goto('/');
    await expect(each.getByRole('button', { name: 'Photos and Slideshows' })).toBeEnabled({ timeout: 20_000 });
  }
  await writeFile(join(zebConsole.home, 'Conf', 'Bluetooth Received', 'IMG_0042.jpg'),
                  await readFile(join(shipped, 'Splash Background', 'splashscreen.jpg')));
  for (const each of [page, phone]) await expect(question(each, 'New Picture recived via Bluetooth')).toBeVisible({ timeout: 25_000 });
  await question(page, 'New Picture recived via Bluetooth').getByRole('button', { name: 'Yes' }).click();
  await expect(question(phone, 'New Picture recived via Bluetooth')).toHaveCount(0);
  // The other page stays where it was; the page that answered shows the picture.
  await expect(phone.getByRole('table', { name: 'Messages awaiting authorisation' })).toBeVisible();
  await expect(page.getByRole('img', { name: stampedName })).toBeVisible();
  await phone.close();
});

test('pictures and Flash movies uploaded from the console; turned; deleted after both questions', async ({
  page,
  zebConsole,
}) => {
  await page.goto('/');
  await page.getByRole('button', { name: 'Photos and Slideshows' }).click();
  const load = page.locator('input.photos-file');
  const picture = await readFile(join(shipped, 'Splash Background', 'splashscreen.jpg'));

  // "Load" looks like the buttons beside it.
  const loadLook = await page.locator('label.photos-load').evaluate((label) => getComputedStyle(label).borderTopStyle);
  expect(loadLook).toBe('solid');

  // A JPEG goes through the drop folder like a guest's picture, but the
  // operator's own upload asks nothing.
  await load.setInputFiles({ name: 'party.jpg', mimeType: 'image/jpeg', buffer: picture });
  await page.getByRole('alertdialog').filter({ hasText: '"party.jpg" was received' }).getByRole('button', { name: 'OK' }).click();
  const entry = library(page).getByRole('option', { name: stampedName });
  await expect(entry).toBeVisible({ timeout: 25_000 });
  await expect(question(page, 'New Picture recived via Bluetooth')).toHaveCount(0);
  await expect(entry.locator('img.photo-thumb')).toHaveJSProperty('complete', true);

  // A Flash movie goes straight into the library and plays in the preview.
  await load.setInputFiles({ name: 'intro.swf', mimeType: 'application/x-shockwave-flash', buffer: tinyMovie() });
  await expect(library(page).getByRole('option', { name: 'intro.swf' })).toHaveAttribute('aria-selected', 'true');
  await expect(page.locator('.photo-flash[data-movie="/api/home-files/Conf/Picture%20Messages/intro.swf"]')).toBeVisible();
  await expect(page.locator('ruffle-player')).toBeAttached({ timeout: 15_000 });
  await expect(page.getByRole('button', { name: 'Rotate clockwise' })).toHaveCount(0);

  // A BluffTitler show joins the library too.
  await load.setInputFiles({ name: 'titles.bt', mimeType: 'application/octet-stream', buffer: Buffer.from('[Show]\r\n') });
  await expect(library(page).getByRole('option', { name: 'titles.bt' })).toBeVisible();

  // A page dressed as a picture is refused.
  await load.setInputFiles({ name: 'evil.jpg', mimeType: 'image/jpeg', buffer: Buffer.from('<script>alert(1)</script>') });
  const refusal = page.getByRole('alertdialog').filter({ hasText: 'neither a whole JPEG picture' });
  await expect(refusal).toBeVisible();
  await refusal.getByRole('button', { name: 'OK' }).click();

  // Rotation turns the file itself.
  const name = (await entry.textContent())!;
  const file = join(zebConsole.home, 'Conf', 'Picture Messages', name);
  const before = jpegSize(await readFile(file));
  await entry.click();
  await page.getByRole('button', { name: 'Rotate clockwise' }).click();
  await expect.poll(async () => jpegSize(await readFile(file))).toEqual({ width: before.height, height: before.width });

  // Delete All asks twice; a No at either question keeps everything.
  await page.getByRole('button', { name: 'Delete All' }).click();
  await question(page, 'Are you sure you want to these pictures?').getByRole('button', { name: 'Yes' }).click();
  await question(page, 'Are you REALLY sure').getByRole('button', { name: 'No' }).click();
  await expect(library(page).getByRole('option')).toHaveCount(3);
  await page.getByRole('button', { name: 'Delete All' }).click();
  await question(page, 'Are you sure you want to these pictures?').getByRole('button', { name: 'Yes' }).click();
  await question(page, 'Are you REALLY sure').getByRole('button', { name: 'Yes' }).click();
  await expect(library(page).getByRole('option')).toHaveCount(0);
  expect(await readdir(join(zebConsole.home, 'Conf', 'Picture Messages'))).toEqual([]);
});
