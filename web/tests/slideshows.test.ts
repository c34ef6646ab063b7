// The Slideshow Creator and Scheduler tabs against a real console: a
// slideshow is built from the image library (one picture uploaded through
// the tab), saved, planned for the current hour and played on the output
// page, then stopped; and the "Password Locked" box locks the controls.
import type { Page } from '@playwright/test';
import { copyFile, mkdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';

const master = 'KV7Lantro';
const picture = fileURLToPath(new URL('../../assets/Conf/Splash Background/splashscreen.jpg', import.meta.url));
const weekdays = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith(async (home) => {
    writeIni(zebconfPath(home), readyZebconf());
    const library = join(home, 'Conf', 'Slideshow Images');
    await mkdir(library, { recursive: true });
    await copyFile(picture, join(library, 'bar.jpg'));
    const pictures = join(home, 'Conf', 'Picture Messages');
    await mkdir(pictures, { recursive: true });
    await copyFile(picture, join(pictures, 'Sat_19_Dec_2026_22_10_05.jpg'));
  }),
});
test.setTimeout(90_000);

async function openTab(page: Page, tab: 'Slideshow Creator' | 'Slideshows Scheduler'): Promise<void> {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Photos and Slideshows' }).click();
  await page.getByRole('tab', { name: tab }).click();
}

const creator = (page: Page) => page.getByRole('tabpanel', { name: 'Slideshow Creator' });
const scheduler = (page: Page) => page.getByRole('tabpanel', { name: 'Slideshows Scheduler' });

async function answer(page: Page, text: string): Promise<void> {
  const box = page.getByRole('alertdialog').filter({ hasText: text });
  await expect(box).toBeVisible();
  await box.getByRole('button', { name: 'OK' }).click();
}

test('a slideshow built, saved, planned for this hour and played reaches the output page', async ({
  page,
  browser,
  baseURL,
  zebConsole,
}) => {
  await page.goto('/');
  await openTab(page, 'Slideshow Creator');
  const tab = creator(page);

  // One picture comes in through the tab; a page posing as one is refused.
  const upload = tab.locator('input[type=file]');
  await upload.setInputFiles({ name: 'fake.jpg', mimeType: 'image/jpeg', buffer: Buffer.from('<script>x</script>') });
  await answer(page, "the file's content is not what its name says");
  await upload.setInputFiles({ name: 'cheers.jpg', mimeType: 'image/jpeg', buffer: await readFile(picture) });
  const library = tab.getByRole('listbox', { name: 'Slide show image library' });
  await expect(library.getByRole('option')).toHaveText(['bar.jpg', 'cheers.jpg']);

  await tab.getByRole('button', { name: 'Add', exact: true }).click();
  await answer(page, 'Your have not selected any files');
  await library.selectOption(['bar.jpg', 'cheers.jpg']);
  await tab.getByRole('button', { name: 'Add', exact: true }).click();
  const slides = tab.getByRole('listbox', { name: 'Slides' });
  await slides.selectOption({ label: 'cheers.jpg' });
  await tab.getByRole('button', { name: 'Up', exact: true }).click();
  await expect(slides.getByRole('option')).toHaveText(['cheers.jpg', 'bar.jpg']);
  await expect(tab.getByRole('img', { name: 'cheers.jpg' })).toBeVisible();

  // The interval never shorter than the display time.
  await tab.getByLabel('Display Time').selectOption({ label: '20 (Secs)' });
  await answer(page, 'The interval time can not be less than the display time');
  await expect(tab.getByLabel('Interval Time')).toHaveValue('3');
  await tab.getByLabel('Display Time').selectOption({ label: '5 (Secs)' });
  await tab.getByLabel('Interval Time').selectOption({ label: '10 (Secs)' });

  await tab.getByRole('button', { name: 'Save' }).click();
  await answer(page, 'You must select a template to use');
  await tab.getByLabel('Template').selectOption('Blue Circles - Photo Full Screen');
  await tab.getByRole('button', { name: 'Save' }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Slide Show Name' });
  await prompt.getByLabel('Slide Show Name').fill('Late.night');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(tab.getByLabel('Slide show', { exact: true })).toHaveValue('Late.night');
  const file = readIni(join(zebConsole.home, 'Conf', 'Slideshows', 'Late.night.ini'));
  expect(file.SETTINGS).toEqual({
    Template: 'Blue Circles - Photo Full Screen',
    Display: '0',
    Interval: '1',
    CompleteBluffShow: '0',
  });
  expect(file.IMAGES).toEqual({ '0': 'cheers.jpg', '1': 'bar.jpg' });

  // Planned for the current hour of today, then played.
  const now = new Date();
  const today = weekdays[now.getDay()]!;
  const hour = now.getHours();
  await openTab(page, 'Slideshows Scheduler');
  const plan = scheduler(page);
  await plan.getByRole('button', { name: 'Change' }).click();
  await answer(page, 'You have not selected a week day');
  await plan.getByLabel('Weekday').selectOption(today);
  await plan.getByLabel('Slide show', { exact: true }).selectOption('Late.night');
  const grid = plan.getByRole('table', { name: 'Schedule' });
  const row = grid.getByRole('row').nth(hour + 1);
  await row.click();
  await plan.getByRole('button', { name: 'Change' }).click();
  await expect(row.getByRole('cell').nth(1)).toHaveText('Late.night');
  expect(readIni(join(zebConsole.home, 'Conf', 'Slideshow Schedules', `${today}.ini`)).Schedule).toEqual({
    [`Hour${hour}`]: 'Late.night',
  });

  const output = await browser.newPage({ baseURL });
  await output.goto('/output');
  await plan.getByRole('button', { name: 'Play' }).click();
  await expect(plan.getByRole('button', { name: 'Play' })).toBeDisabled();
  await expect(plan.getByRole('button', { name: 'Stop' })).toBeEnabled();
  await expect(row).toHaveCSS('background-color', 'rgb(255, 204, 204)');
  await expect(plan.getByLabel('Weekday')).toBeDisabled();
  const slide = output.frameLocator('iframe.screen-frame.shown').locator('img[src*="Slideshow%20Images"]');
  await expect(slide).toHaveAttribute('src', /cheers\.jpg/, { timeout: 30_000 });
  await expect(slide).toHaveAttribute('src', /bar\.jpg/, { timeout: 30_000 });

  await plan.getByRole('button', { name: 'Stop' }).click();
  await expect(plan.getByRole('button', { name: 'Play' })).toBeEnabled();
  await expect(row).not.toHaveCSS('background-color', 'rgb(255, 204, 204)');
  await output.close();
});

test('a guest photo of the picture library goes into a slideshow that plays now, with nothing planned', async ({
  page,
  browser,
  baseURL,
  zebConsole,
}) => {
  await page.goto('/');
  await openTab(page, 'Slideshow Creator');
  const tab = creator(page);
  await tab.getByRole('button', { name: 'Add from picture library' }).click();
  const picker = page.getByRole('dialog', { name: 'Picture library' });
  await picker.getByRole('listbox', { name: 'Pictures' }).selectOption('Sat_19_Dec_2026_22_10_05.jpg');
  await picker.getByRole('button', { name: 'Add to slide show library' }).click();
  const library = tab.getByRole('listbox', { name: 'Slide show image library' });
  await expect(library.getByRole('option')).toHaveText(['Sat_19_Dec_2026_22_10_05.jpg', 'bar.jpg']);
  // A copy: the picture library keeps its own.
  expect(await readFile(join(zebConsole.home, 'Conf', 'Slideshow Images', 'Sat_19_Dec_2026_22_10_05.jpg'))).toEqual(
    await readFile(join(zebConsole.home, 'Conf', 'Picture Messages', 'Sat_19_Dec_2026_22_10_05.jpg')),
  );

  await library.selectOption(['Sat_19_Dec_2026_22_10_05.jpg']);
  await tab.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(tab.getByRole('button', { name: 'Play now' })).toBeDisabled(); // not saved yet
  await tab.getByLabel('Template').selectOption('Blue Circles - Photo Full Screen');
  await tab.getByRole('button', { name: 'Save' }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Slide Show Name' });
  await prompt.getByLabel('Slide Show Name').fill('Guests');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(tab.getByLabel('Slide show', { exact: true })).toHaveValue('Guests');

  const output = await browser.newPage({ baseURL });
  await output.goto('/output');
  await tab.getByRole('button', { name: 'Play now' }).click();
  const slide = output.frameLocator('iframe.screen-frame.shown').locator('img[src*="Slideshow%20Images"]');
  await expect(slide).toHaveAttribute('src', /Sat_19_Dec_2026_22_10_05\.jpg/, { timeout: 30_000 });
  await expect(tab.getByRole('button', { name: 'Play now' })).toBeDisabled();
  await openTab(page, 'Slideshows Scheduler');
  await scheduler(page).getByRole('button', { name: 'Stop' }).click();
  await expect(scheduler(page).getByRole('button', { name: 'Play' })).toBeEnabled();
  await output.close();
});

test('"Password Locked" locks the slideshow controls once the password is given', async ({ page }) => {
  await page.goto('/');
  await openTab(page, 'Slideshows Scheduler');
  const plan = scheduler(page);
  const lock = plan.getByLabel('Password Locked');
  await lock.check();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByRole('button', { name: 'Cancel' }).click();
  await expect(lock).not.toBeChecked();
  await expect(plan.getByRole('button', { name: 'Play' })).toBeEnabled();

  await lock.check();
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(lock).toBeChecked();
  await expect(plan.getByRole('button', { name: 'Play' })).toBeDisabled();
  await expect(plan.getByRole('button', { name: 'New' })).toBeDisabled();
  await openTab(page, 'Slideshow Creator');
  await expect(creator(page).getByRole('button', { name: 'Save' })).toBeDisabled();
});
