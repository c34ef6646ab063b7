// The output screen against a real console: a guest's SMS from the test phone
// is authorised in the console and reaches the output page at the next
// rotation step; guests' markup shows as text and runs nothing. Also the
// Template Manager tab and the quick image and celebration panels.
import type { APIRequestContext, Page } from '@playwright/test';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { tinyMovie } from './helpers/flash';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

const guest = '+447700900321';
const master = 'KV7Lantro';

test.use({
  consoleArgs: ['--demo'],
  // The shipped files (--demo), the test phone as modem, the fastest rotation.
  prepareHome: homeWith(async (home) => {
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual' } }));
    // "Cheers!" plays a real Flash movie (the shipped one is a page).
    await mkdir(join(home, 'Conf', 'Quick Images'), { recursive: true });
    await writeFile(join(home, 'Conf', 'Quick Images', 'cheers.swf'), tinyMovie());
    // A BluffTitler show (no player runs here) and a template whose page cannot be written.
    const templates = join(home, 'Conf', 'Templates');
    await mkdir(join(templates, 'Shows'), { recursive: true });
    await writeFile(join(templates, 'Shows', 'title.bt'), 'show <#msg1>');
    await mkdir(join(templates, 'Broken', 'output.zeb'), { recursive: true });
    await writeFile(join(templates, 'Broken', '1 MSG.htm'), '<p><#msg1></p>');
  }),
});

test.setTimeout(90_000);

const sms = (request: APIRequestContext, baseURL: string, text: string) =>
  testPhoneSms(request, baseURL, guest, text);

const awaitingGrid = (page: Page) => page.getByRole('table', { name: 'Messages awaiting authorisation' });
const memo = (page: Page) => page.locator('textarea[name="MsgDBMemo"]');
const screen = (output: Page) => output.frameLocator('iframe.screen-frame.shown');

async function authorise(console: Page, text: string): Promise<void> {
  await expect(awaitingGrid(console).getByRole('row', { name: text })).toBeVisible({ timeout: 30_000 });
  await awaitingGrid(console).getByRole('row', { name: text }).click();
  await expect(memo(console)).toHaveValue(text);
  await memo(console).click();
  await console.keyboard.press('Enter');
  await expect(awaitingGrid(console).getByRole('row', { name: text })).toHaveCount(0);
}

test('an authorised SMS reaches the output page; markup in it shows as text and runs nothing', async ({
  page,
  browser,
  request,
  baseURL,
  zebConsole,
}, testInfo) => {
  const output = await browser.newPage({ baseURL, viewport: { width: 1280, height: 720 } });
  const dialogs: string[] = [];
  output.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    void dialog.dismiss();
  });
  const errors: string[] = [];
  output.on('pageerror', (error) => errors.push(error.message));
  await output.goto('/output');

  // Until the first output tick: the splash picture.
  const state = await (await request.get(`${baseURL}/api/output/current`)).json();
  expect(state.splash).toBe('/home-files/Conf/Splash%20Background/splashscreen.jpg');
  if (!state.shown) await expect(output.locator('img.splash')).toBeVisible();

  await page.goto('/');
  await sms(request, baseURL!, "Hello from table 4 :) it's me");
  await authorise(page, "Hello from table 4 :) it's me");
  await expect(screen(output).getByText("Hello from table 4 it's me")).toBeVisible({ timeout: 30_000 });
  await expect(output.locator('img.splash')).toBeHidden();
  // The template's own style sheet and the emoticon load from the console.
  const happy = screen(output).locator('img[src="/home-files/Conf/Emoticons/happy.png"]');
  await expect(happy).toBeVisible();
  expect(await happy.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBeGreaterThan(0);

  const attack = '<img src=x onerror=alert(1)>';
  await sms(request, baseURL!, attack);
  await authorise(page, attack);
  await expect(screen(output).getByText(attack)).toBeVisible({ timeout: 30_000 });
  await expect(screen(output).locator('img[src="x"]')).toHaveCount(0);
  expect(dialogs).toEqual([]);
  expect(errors).toEqual([]);

  // The file for outside players carries the same message, escaped for XML.
  const xml = await readFile(join(zebConsole.home, 'Conf', 'zeb.xml'), 'utf8');
  expect(xml).toContain('&lt;img src=x onerror=alert(1)&gt;');

  // Let the newest message's entrance finish before the picture is taken.
  await screen(output)
    .locator('body')
    .evaluate(() =>
      Promise.all(
        document
          .getAnimations()
          .filter((a) => a.effect?.getComputedTiming().iterations !== Infinity)
          .map((a) => a.finished.catch(() => undefined)),
      ),
    );
  const shot = await output.screenshot({ path: testInfo.outputPath('output-page.png') });
  await testInfo.attach('output page', { body: shot, contentType: 'image/png' });
  await output.close();
});

async function openSystemSetup(page: Page): Promise<void> {
  await page.goto('/');
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await page.getByRole('tab', { name: 'Template Manager' }).click();
}

async function messageBox(page: Page, text: string): Promise<void> {
  const box = page.getByRole('alertdialog').filter({ hasText: text });
  await expect(box).toBeVisible();
  await box.getByRole('button', { name: 'OK' }).click();
}

test('the Template Manager sets, registers and removes templates', async ({ page, request, baseURL, zebConsole }) => {
  await openSystemSetup(page);
  const tab = page.locator('.template-manager');

  await tab.getByLabel('Message Template').selectOption('');
  await tab.getByRole('button', { name: 'Set Template', exact: true }).click();
  await messageBox(page, 'You have not selected anything');

  await tab.getByLabel('Message Template').selectOption('Blue Circles - 1 Message');
  await tab.getByRole('button', { name: 'Set Template', exact: true }).click();
  await expect
    .poll(async () => (await (await request.get(`${baseURL}/api/output/current`)).json()).url ?? '', { timeout: 20_000 })
    .toContain('/render/800x600/Blue%20Circles/output.zeb');
  expect(readIni(zebconfPath(zebConsole.home)).STYLE.MessageTemplate).toBe('800x600\\Blue Circles\\1 MSG.htm');
  // Opened again, the tab shows the template now set.
  await openSystemSetup(page);
  await expect(tab.getByLabel('Message Template')).toHaveValue('Blue Circles - 1 Message');

  // Load: a file of the templates folder fills "File" and "Description".
  await tab.getByRole('button', { name: 'Open Template' }).click();
  const dialog = page.getByRole('dialog', { name: 'Open Template' });
  await dialog.getByRole('button', { name: '800x600/Blue Circles/chat.htm' }).click();
  await expect(tab.locator('input[name="TemplatePathEdit"]')).toHaveValue('800x600\\Blue Circles\\chat.htm');
  await expect(tab.locator('input[name="TemplateDescriptionEdit"]')).toHaveValue('chat');
  await tab.getByRole('button', { name: 'Add', exact: true }).click();
  await messageBox(page, 'You must select a template type');
  await tab.getByLabel('Private Chat').check();
  await tab.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(tab.getByLabel('Template to remove').locator('option', { hasText: /^chat$/ })).toHaveCount(1);
  await expect(tab.getByLabel('Quick Template').locator('option', { hasText: /^chat$/ })).toHaveCount(0);

  // Remove asks first; No keeps the registration.
  await tab.getByLabel('Template to remove').selectOption('chat');
  await tab.getByRole('button', { name: 'Remove', exact: true }).click();
  const question = page.getByRole('alertdialog').filter({ hasText: 'Are you sure you wish to remove this template?' });
  await question.getByRole('button', { name: 'No' }).click();
  await expect(tab.getByLabel('Template to remove').locator('option', { hasText: /^chat$/ })).toHaveCount(1);
  await tab.getByLabel('Template to remove').selectOption('chat');
  await tab.getByRole('button', { name: 'Remove', exact: true }).click();
  await question.getByRole('button', { name: 'Yes' }).click();
  await expect(tab.getByLabel('Template to remove').locator('option', { hasText: /^chat$/ })).toHaveCount(0);
  const registry = await readFile(join(zebConsole.home, 'Conf', 'Templates', 'Templates.ini'), 'utf8');
  expect(registry).not.toMatch(/^\[chat\]/m);
});

test('quick images and the celebration screen go full screen on the output page', async ({
  page,
  browser,
  request,
  baseURL,
  zebConsole,
}) => {
  const output = await browser.newPage({ baseURL });
  const elsewhere: string[] = [];
  output.on('request', (r) => {
    if (!r.url().startsWith(baseURL!) && !/^(about|data|blob):/.test(r.url())) elsewhere.push(r.url());
  });
  await output.goto('/output');
  await page.goto('/');
  // The output screen shows pages from the first output tick on.
  await expect
    .poll(async () => (await (await request.get(`${baseURL}/api/output/current`)).json()).shown, { timeout: 20_000 })
    .toBe(true);
  const panel = page.getByRole('region', { name: 'Display Time for quick images and voting screens' });
  for (const hint of ['How to use ZEB', 'Sending Bluetooth Images', 'Celebration Message', 'Cheers!', 'Last orders'])
    await expect(panel.getByRole('button', { name: hint })).toBeVisible();
  await expect(panel.getByRole('button', { name: 'Not Used' })).toHaveCount(0);
  await expect(panel.getByRole('button', { name: 'Cheers!' }).locator('img')).toHaveAttribute(
    'src',
    '/home-files/Conf/Quick%20Images/cheers.png',
  );

  // The shipped quick screens are pages standing in for the Flash movies.
  await panel.getByRole('button', { name: 'Sending Bluetooth Images' }).click();
  await expect(screen(output).locator('iframe.zeb-frame')).toHaveAttribute(
    'src',
    '/home-files/Conf/Quick%20Images/bluetooth.html',
    { timeout: 20_000 },
  );

  // A Flash movie plays through the Flash player served by the console.
  await panel.getByRole('button', { name: 'Cheers!' }).click();
  await expect(screen(output).locator('ruffle-object, ruffle-embed').first()).toBeAttached({ timeout: 20_000 });
  expect(await screen(output).locator('body').evaluate(() => typeof (window as { RufflePlayer?: unknown }).RufflePlayer))
    .toBe('object');
  expect(elsewhere).toEqual([]);

  await panel.getByRole('button', { name: 'Celebration Message' }).click();
  const celebration = page.getByRole('group', { name: 'Select Header and Message' });
  await expect(celebration.locator('input[name="OtherEdit"]')).toBeDisabled();
  await celebration.getByLabel('Other', { exact: true }).check();
  await celebration.locator('input[name="OtherEdit"]').fill('Go Team');
  await celebration.locator('textarea[name="CelMessage"]').fill('Well done\nall of you');
  await celebration.getByRole('button', { name: 'OK' }).click();
  await expect(celebration).toBeHidden();
  const flashtext = await readFile(join(zebConsole.home, 'Conf', 'Templates', 'flashtext.txt'), 'utf8');
  expect(flashtext).toBe('&header=Go Team\r\n&message=Well done\r\nall of you\r\n');
  const movie = screen(output).frameLocator('iframe.zeb-frame');
  await expect(movie.getByText('Go Team')).toBeVisible({ timeout: 20_000 });
  await output.close();
});

async function currentOutput(request: APIRequestContext, baseURL: string) {
  return (await request.get(`${baseURL}/api/output/current`)).json();
}

async function register(page: Page, file: string, description: string): Promise<void> {
  const tab = page.locator('.template-manager');
  await tab.locator('input[name="TemplatePathEdit"]').fill(file);
  await tab.locator('input[name="TemplateDescriptionEdit"]').fill(description);
  await tab.getByLabel('Messages', { exact: true }).check();
  await tab.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(tab.getByLabel('Message Template').locator('option', { hasText: description })).toHaveCount(1);
}

test('Set Template says why a template did not reach the screen, and the screen keeps its page', async ({
  page,
  request,
  baseURL,
  zebConsole,
}) => {
  await expect
    .poll(async () => (await currentOutput(request, baseURL!)).url ?? '', { timeout: 20_000 })
    .toContain('/render/800x600/Blue%20Whirl/output.zeb');
  const before = await currentOutput(request, baseURL!);
  await openSystemSetup(page);
  const tab = page.locator('.template-manager');

  await register(page, 'Shows\\title.bt', 'Title Show');
  await tab.getByLabel('Message Template').selectOption('Title Show');
  await tab.getByRole('button', { name: 'Set Template', exact: true }).click();
  await messageBox(page, 'No BluffTitler player is running, so a BluffTitler template cannot be shown.');
  expect(readIni(zebconfPath(zebConsole.home)).STYLE.MessageTemplate).toBe('800x600\\Blue Whirl\\6 MSG.htm');

  await register(page, 'Broken\\1 MSG.htm', 'Broken');
  await tab.getByLabel('Message Template').selectOption('Broken');
  await tab.getByRole('button', { name: 'Set Template', exact: true }).click();
  const box = page.getByRole('alertdialog');
  await expect(box).toContainText('output.zeb');
  await box.getByRole('button', { name: 'OK' }).click();
  await expect(box).toHaveCount(0);

  const after = await currentOutput(request, baseURL!);
  expect(after.panel).toBe('html');
  expect(after.url).toBe(before.url);
});

test('the toolbar puts the message and quick templates on the screen; "Show Quick Template" is greyed while none is set', async ({
  page,
  request,
  baseURL,
}) => {
  await page.goto('/');
  await expect
    .poll(async () => (await currentOutput(request, baseURL!)).url ?? '', { timeout: 20_000 })
    .toContain('/render/800x600/Blue%20Whirl/output.zeb');
  const toolbar = page.getByRole('navigation', { name: 'Commands' });
  const showQuick = toolbar.getByRole('button', { name: 'Show Quick Template' });
  const showMessages = toolbar.getByRole('button', { name: 'Show Messages' });
  await expect(showQuick).toBeEnabled();

  // A quick template whose file is gone clears the choice: the button greys out.
  await openSystemSetup(page);
  const tab = page.locator('.template-manager');
  await register(page, 'gone.htm', 'Gone');
  await tab.getByLabel('Quick Template').selectOption('Gone');
  await tab.getByRole('button', { name: 'Set Quick Template', exact: true }).click();
  await messageBox(page, 'The Template File for Quick Template you have selected can not be found');
  await expect(showQuick).toBeDisabled();
  await page.getByRole('button', { name: 'File' }).click();
  await expect(page.getByRole('menuitem', { name: 'Show Quick Template' })).toBeDisabled();
  await page.keyboard.press('Escape');

  await tab.getByLabel('Quick Template').selectOption('Blue Circles - 1 Message');
  await tab.getByRole('button', { name: 'Set Quick Template', exact: true }).click();
  await expect(showQuick).toBeEnabled();
  await showQuick.click();
  await expect
    .poll(async () => (await currentOutput(request, baseURL!)).url ?? '')
    .toContain('/render/800x600/Blue%20Circles/output.zeb');
  await showMessages.click();
  await expect
    .poll(async () => (await currentOutput(request, baseURL!)).url ?? '')
    .toContain('/render/800x600/Blue%20Whirl/output.zeb');
});
