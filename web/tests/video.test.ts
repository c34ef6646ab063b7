// The video input against a real console, with Chromium's fake camera in
// the output page's browser: the video window at the template's stored
// place with the message overlay over it, a placement dragged on the output
// screen and saved, a snapshot landing in the picture library as a JPEG,
// and the refusal on a PC with one monitor.
import type { APIRequestContext, Page } from '@playwright/test';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

const master = 'KV7Lantro';
const guest = '+447700900456';
const twoMonitors =
  'Monitors: 2\n 0: +*DP-1 1920/530x1080/300+0+0  DP-1\n 1: +HDMI-1 1280/340x1024/270+1920+0  HDMI-1\n';
const oneMonitor = 'Monitors: 1\n 0: +*DP-1 1920/530x1080/300+0+0  DP-1\n';
const placementFile = (home: string) => join(home, 'Conf', 'Templates', '800x600', 'Blue Whirl', '6 MSG.ini');

// Chromium's fake camera, granted without asking.
test.use({
  launchOptions: async ({ launchOptions }, use) =>
    use({
      ...launchOptions,
      args: [...(launchOptions.args ?? []), '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
    }),
});

function home(monitors: string) {
  return homeWith(async (home) => {
    writeIni(
      zebconfPath(home),
      readyZebconf({
        SETUP: { ComPort: 'virtual', AutoMSG: '1' },
        WEB: { MonitorsCommand: `cat ${join(home, 'monitors.txt')}` },
      }),
    );
    await writeFile(join(home, 'monitors.txt'), monitors);
    writeIni(placementFile(home), { Position: { Top: '60', Left: '100', Height: '240', Width: '320' } });
  });
}

async function openOutput(browser: import('@playwright/test').Browser, baseURL: string): Promise<Page> {
  const output = await browser.newPage({ baseURL, viewport: { width: 800, height: 600 } });
  await output.goto('/output');
  return output;
}

async function openVideoPanel(page: Page): Promise<void> {
  await page.goto('/');
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Video Source Setup' }).click();
  // The output page's browser has reported its fake camera.
  await expect(page.getByRole('combobox', { name: 'Video Source' })).toContainText('fake', { timeout: 15_000 });
}

async function messageBox(page: Page, text: string): Promise<void> {
  const box = page.getByRole('alertdialog').filter({ hasText: text });
  await expect(box).toBeVisible();
  await box.getByRole('button', { name: 'OK' }).click();
}

const sms = (request: APIRequestContext, baseURL: string, text: string) =>
  testPhoneSms(request, baseURL, guest, text);

test.setTimeout(90_000);

test.describe('with two monitors', () => {
  test.use({ consoleArgs: ['--demo'], prepareHome: home(twoMonitors) });

  test('the video shows at the stored place with the messages over it, and a snapshot lands in the library', async ({
    page,
    browser,
    request,
    baseURL,
    zebConsole,
  }, testInfo) => {
    const output = await openOutput(browser, baseURL!);
    await openVideoPanel(page);
    await sms(request, baseURL!, 'Hello from the dance floor');
    await expect(output.frameLocator('iframe.screen-frame.shown').getByText('Hello from the dance floor')).toBeVisible({
      timeout: 30_000,
    });

    await page.getByRole('checkbox', { name: 'Activate video output' }).click();
    const window = output.locator('.video-window');
    await expect(window).toBeVisible();
    await expect
      .poll(() => window.evaluate((w) => (w.querySelector('video') as HTMLVideoElement).videoWidth))
      .toBeGreaterThan(0);
    await expect.poll(() => window.boundingBox()).toEqual({ x: 100, y: 60, width: 320, height: 240 });
    await expect(page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Hide video' }))
      .toBeVisible();

    await page.getByRole('checkbox', { name: 'Use Mssage Overlay' }).click();
    await expect(page.getByRole('checkbox', { name: 'Use Mssage Overlay' })).toBeChecked();
    await expect(output.locator('.video-overlay')).toContainText(': Hello from the dance floor');
    // The console shows what the output screen's video shows.
    await expect(page.getByRole('img', { name: 'Output screen preview' })).toBeVisible();
    const shot = await output.screenshot({ path: testInfo.outputPath('video-on-output.png') });
    await testInfo.attach('video on the output page', { body: shot, contentType: 'image/png' });
    const panelShot = await page.screenshot({ path: testInfo.outputPath('video-panel.png'), fullPage: true });
    await testInfo.attach('Video Source Setup panel', { body: panelShot, contentType: 'image/png' });

    await page.getByRole('button', { name: 'Snap Shot' }).click();
    const panel = page.getByRole('dialog', { name: 'Snapshot' });
    await expect(panel.getByRole('img')).toBeVisible();
    await panel.getByRole('button', { name: 'Save Snapshot' }).click();
    await messageBox(page, 'Snapshot Image has been saved in your Picture Messages Directory');
    await expect(panel).toBeHidden();
    const library = join(zebConsole.home, 'Conf', 'Picture Messages');
    const files = (await readdir(library)).filter((name) => /^\w{3}-\d\d-\w{3}-\d\d-\d\d-\d\d-\d\d\.jpg$/.test(name));
    expect(files).toHaveLength(1);
    const bytes = await readFile(join(library, files[0]));
    expect([...bytes.subarray(0, 2)]).toEqual([0xff, 0xd8]);

    // Unticked, the window leaves the output screen.
    await page.getByRole('checkbox', { name: 'Activate video output' }).click();
    await expect(page.getByRole('checkbox', { name: 'Activate video output' })).not.toBeChecked();
    await expect(window).toBeHidden();
    await output.close();
  });

  test('a second output screen without a camera leaves the video as it is', async ({ page, browser, baseURL }) => {
    const kiosk = await openOutput(browser, baseURL!);
    await openVideoPanel(page);
    await page.getByRole('checkbox', { name: 'Activate video output' }).click();
    await expect(kiosk.locator('.video-window')).toBeVisible();
    await expect(page.getByRole('combobox', { name: 'Capture screen' })).not.toHaveValue('');

    // A bar's TV: a browser that finds no camera at all.
    const tv = await browser.newPage({ baseURL, viewport: { width: 800, height: 600 } });
    await tv.addInitScript(() => {
      const devices = navigator.mediaDevices;
      devices.enumerateDevices = async () => [];
      devices.getUserMedia = async () => {
        throw new DOMException('Requested device not found', 'NotFoundError');
      };
    });
    const stateRead = tv.waitForResponse((response) => response.url().endsWith('/api/video'));
    await tv.goto('/output');
    await stateRead;
    await expect(tv.frameLocator('iframe.screen-frame.shown').locator('body')).toBeVisible({ timeout: 30_000 });
    await expect(tv.locator('.video-window')).toBeHidden();
    await tv.close();

    await expect(page.getByRole('combobox', { name: 'Video Source' })).toContainText('fake');
    await expect(page.getByRole('checkbox', { name: 'Activate video output' })).toBeChecked();
    await expect(kiosk.locator('.video-window')).toBeVisible();
    await kiosk.close();
  });

  test('a window dragged on the output screen and saved stores its place for the template', async ({
    page,
    browser,
    baseURL,
    zebConsole,
  }, testInfo) => {
    const output = await openOutput(browser, baseURL!);
    await openVideoPanel(page);
    await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
    const prompt = page.getByRole('dialog', { name: 'Enter Password' });
    await prompt.getByLabel('Enter Password').fill(master);
    await prompt.getByRole('button', { name: 'OK' }).click();
    await page.getByRole('tab', { name: 'Template Manager' }).click();

    const box = page.getByRole('group', { name: 'Video Template Setup' });
    await box.getByRole('combobox', { name: 'Video Template' }).selectOption('Blue Circles - 1 Message');
    // No placement file yet: the window starts at the top left, 400 by 300.
    const window = output.locator('.video-window');
    await expect(window).toBeVisible();
    await expect.poll(() => window.boundingBox()).toEqual({ x: 0, y: 0, width: 400, height: 300 });
    await expect(box.locator('input[name="VideoHeightEdit"]')).toHaveValue('300');
    const boxShot = await box.screenshot({ path: testInfo.outputPath('video-template-box.png') });
    await testInfo.attach('video template box', { body: boxShot, contentType: 'image/png' });

    await output.mouse.move(50, 50);
    await output.mouse.down();
    await output.mouse.move(150, 100, { steps: 5 });
    await output.mouse.move(250, 130, { steps: 5 });
    await output.mouse.up();

    // Letters and blanks do not get into the edits.
    await box.locator('input[name="VideoHeightEdit"]').fill('');
    await box.locator('input[name="VideoHeightEdit"]').pressSequentially('2 4x0');
    await expect(box.locator('input[name="VideoHeightEdit"]')).toHaveValue('240');
    await box.locator('input[name="VideoWidthEdit"]').fill('320');
    await box.getByRole('button', { name: 'Save' }).click();
    await expect(box.getByRole('button', { name: 'Save' })).toBeDisabled();

    const file = join(zebConsole.home, 'Conf', 'Templates', '800x600', 'Blue Circles', '1 MSG.ini');
    await expect.poll(() => readIni(file).Position).toEqual({ Top: '80', Left: '200', Height: '240', Width: '320' });
    // The chosen template became the message template.
    await expect(output.frameLocator('iframe.screen-frame.shown').locator('body')).toBeVisible();
    expect(readIni(zebconfPath(zebConsole.home)).STYLE?.MessageTemplate ?? '').not.toBe('');
    await output.close();
  });
});

test.describe('with one monitor', () => {
  test.use({ consoleArgs: ['--demo'], prepareHome: home(oneMonitor) });

  test('activating the video is refused and nothing is shown', async ({ page, browser, baseURL }) => {
    const output = await openOutput(browser, baseURL!);
    await openVideoPanel(page);
    await page.getByRole('checkbox', { name: 'Activate video output' }).click();
    await messageBox(page, 'You must have the Ouptput Monitor enabled to activate video');
    await expect(page.getByRole('checkbox', { name: 'Activate video output' })).toBeChecked();
    await expect(output.locator('.video-window')).toBeHidden();
    await output.close();
  });
});
