// Several output screens against a real console: they switch pages together,
// keep their page while the console is stopped (also across a reload) and
// come back with it; the console lists and names them; "Fit template to
// screen" scales a template, letterboxed; the status line shows a live
// preview.
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';

const master = 'KV7Lantro';

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) => {
    writeIni(
      zebconfPath(home),
      readyZebconf({ SETUP: { ComPort: 'virtual' }, STYLE: { QuickTemplate: '1920x1080\\Blue Circles\\chat.htm' } }),
    );
  }),
});

test.setTimeout(90_000);

const shownFrame = (output: Page) => output.locator('iframe.screen-frame.shown');

interface OutputState {
  url: string | null;
  shown: boolean;
}

async function current(request: APIRequestContext, baseURL: string): Promise<OutputState> {
  return (await request.get(`${baseURL}/api/output/current`)).json();
}

// The first output tick (8 s after start-up) puts the message template on the screen.
async function firstPage(request: APIRequestContext, baseURL: string): Promise<string> {
  await expect.poll(async () => (await current(request, baseURL)).url, { timeout: 30_000 }).not.toBeNull();
  return (await current(request, baseURL)).url!;
}

async function openScreen(browser: Browser, baseURL: string, viewport = { width: 960, height: 540 }): Promise<Page> {
  const context = await browser.newContext({ baseURL, viewport });
  const output = await context.newPage();
  await output.goto('/output');
  return output;
}

// How this page switched to url, by its own mark of the switch (Date.now()
// scale of this machine): when it asked for the page, when the page had
// loaded, when the console wanted it shown (null: no show_at) and when it
// switched.
interface Switch {
  asked: number;
  loaded: number;
  due: number | null;
  at: number;
}

async function switchTo(output: Page, url: string): Promise<Switch | null> {
  return output.evaluate((wanted) => {
    const mark = performance
      .getEntriesByName('zeb-screen-shown')
      .find((entry) => (entry as PerformanceMark).detail?.url === wanted) as PerformanceMark | undefined;
    if (!mark) return null;
    const origin = performance.timeOrigin;
    const { asked, loaded, due } = mark.detail as { asked: number; loaded: number; due: number | null };
    return { asked: origin + asked, loaded: origin + loaded, due: due === null ? null : origin + due, at: origin + mark.startTime };
  }, url);
}

async function showQuickTemplate(request: APIRequestContext, baseURL: string): Promise<void> {
  const response = await request.post(`${baseURL}/api/output/show-quick-template`, { headers: { Origin: baseURL } });
  expect(response.ok(), await response.text()).toBeTruthy();
}

test('three screens switch to a new page together, a short lead after the notice', async ({ browser, request, baseURL }) => {
  const screens = await Promise.all([0, 1, 2].map(() => openScreen(browser, baseURL!)));
  const first = await firstPage(request, baseURL!);
  for (const output of screens) await expect(shownFrame(output)).toHaveAttribute('src', first);
  // A template's first load on a screen fetches its style sheet and
  // pictures, which the console cannot foresee; the lead covers the loads
  // the screens have reported. So the switch measured is the template's
  // second, once every screen has told the console how its first went.
  const reported = screens.map((output) =>
    output.waitForResponse((response) => {
      const sent = response.request().postDataJSON() as { url?: string } | null;
      return response.url().endsWith('/api/output/screens/report') && !!sent?.url && sent.url !== first;
    }),
  );
  await showQuickTemplate(request, baseURL!);
  const warm = (await current(request, baseURL!)).url!;
  for (const output of screens) await expect(shownFrame(output)).toHaveAttribute('src', warm);
  await Promise.all(reported);

  const asked = Date.now();
  await showQuickTemplate(request, baseURL!);
  const state = (await current(request, baseURL!)) as OutputState & { show_at: number };
  const next = state.url!;
  expect(next).not.toBe(warm);
  // Measured screens get a lead of a few of their round trips, less than the
  // second unmeasured ones get (the two calls' own time counts in here too).
  expect(state.show_at - asked).toBeLessThan(1000);
  const switches: Switch[] = [];
  for (const output of screens) {
    await expect(shownFrame(output)).toHaveAttribute('src', next);
    switches.push((await switchTo(output, next))!);
  }
  // Together to the eye: each page switched at the console's moment, its
  // page loaded before it.
  const start = Math.min(...switches.map((s) => s.asked));
  const ms = (t: number | null) => (t === null ? 'none' : `+${Math.round(t - start)}`);
  const told = switches.map((s) => `asked ${ms(s.asked)} loaded ${ms(s.loaded)} due ${ms(s.due)} shown ${ms(s.at)}`).join('; ');
  const times = switches.map((s) => s.at);
  expect(Math.max(...times) - Math.min(...times), told).toBeLessThan(50);
});

test('a screen keeps its page while the console is stopped, also across a reload, and follows it again', async ({
  browser,
  request,
  baseURL,
  zebConsole,
}) => {
  const output = await openScreen(browser, baseURL!);
  const errors: string[] = [];
  output.on('pageerror', (error) => errors.push(error.message));
  await firstPage(request, baseURL!);
  await expect(shownFrame(output)).toHaveAttribute('src', /\/render\//);
  const title = output.frameLocator('iframe.screen-frame.shown').locator('.title');
  await expect(title).toBeVisible();
  // Loopback is a secure context: the service worker keeps the shell and the shown page.
  await expect
    .poll(() =>
      output.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const shown = document.querySelector('iframe.screen-frame.shown')?.getAttribute('src');
        return !!shown && !!(await caches.match(shown));
      }),
    )
    .toBe(true);

  const lost = output.waitForEvent('requestfailed', (r) => r.url().endsWith('/api/events'));
  await zebConsole.stop();
  await lost; // the screen has noticed and keeps trying
  // A page already on its way when the console stopped is still shown at its time.
  await expect
    .poll(() =>
      output.evaluate(() => {
        const pending = document.querySelector('iframe.screen-frame:not(.shown)')?.getAttribute('src');
        return !pending || pending === 'about:blank';
      }),
    )
    .toBe(true);
  const page = (await shownFrame(output).getAttribute('src'))!;
  await expect(shownFrame(output)).toHaveAttribute('src', page);
  await expect(title).toBeVisible();
  await expect(output.locator('body')).toHaveText('');

  await output.reload();
  await expect(shownFrame(output)).toHaveAttribute('src', page);
  await expect(output.frameLocator('iframe.screen-frame.shown').locator('.title')).toBeVisible();
  await expect(output.locator('body')).toHaveText('');

  // Back: the console starts afresh and the screen follows it (splash, then its first page).
  await zebConsole.start();
  const again = await firstPage(request, baseURL!);
  await expect(shownFrame(output)).toHaveAttribute('src', again, { timeout: 30_000 });
  expect(errors).toEqual([]);
});

async function openSystemSetup(console: Page) {
  await console.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = console.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  const panel = console.locator('section[data-panel="system"]');
  await expect(panel.getByLabel('Message text')).toBeVisible();
  return panel;
}

test('the console lists the screens with their address and page, and names them', async ({
  page,
  browser,
  request,
  baseURL,
  zebConsole,
}) => {
  const output = await openScreen(browser, baseURL!);
  await firstPage(request, baseURL!);
  await expect(shownFrame(output)).toHaveAttribute('src', /\/render\//);

  await page.goto('/');
  const panel = await openSystemSetup(page);
  await panel.getByRole('tab', { name: 'Screens' }).click();
  const list = panel.getByRole('table', { name: 'Output screens' });
  const row = list.locator('tbody tr');
  await expect(row).toHaveCount(1);
  await expect(row).toContainText('127.0.0.1');
  await expect(row).toContainText('800x600\\Blue Whirl\\6 MSG.htm');
  await expect(row).toContainText('Connected');
  await expect(panel.getByText('1 screen connected')).toBeVisible();

  await row.getByRole('button', { name: 'Name' }).click();
  await row.getByRole('textbox').fill('Bar TV');
  await row.getByRole('button', { name: 'Save' }).click();
  await expect(row).toContainText('Bar TV');
  const id = await row.getAttribute('data-screen');
  expect(readIni(join(zebConsole.home, 'Conf', 'screens.ini')).Names).toEqual({ [id!]: 'Bar TV' });

  // The screen keeps its id across a reload, so it keeps its name.
  await output.reload();
  await expect(list.locator('tbody tr')).toHaveCount(1);
  await expect(row).toContainText('Bar TV');
});

test('fit template to screen: letterboxed in proportion, 1:1 at its own size, off fills the screen', async ({
  page,
  browser,
  request,
  baseURL,
}) => {
  const output = await openScreen(browser, baseURL!, { width: 1920, height: 1080 });
  await firstPage(request, baseURL!);
  const frame = shownFrame(output);
  // New homes have the option on: the 800x600 template scaled by 1.8, centred.
  await expect(frame).toHaveAttribute('data-fit', '800x600');
  expect(await frame.boundingBox()).toEqual({ x: 240, y: 0, width: 1440, height: 1080 });

  await showQuickTemplate(request, baseURL!);
  await expect(frame).toHaveAttribute('data-fit', '1920x1080');
  expect(await frame.boundingBox()).toEqual({ x: 0, y: 0, width: 1920, height: 1080 });

  await page.goto('/');
  const panel = await openSystemSetup(page);
  const option = panel.getByRole('checkbox', { name: 'Fit template to screen' });
  await expect(option).toBeChecked();
  await option.uncheck();
  // Off: the page as it always was, filling the screen.
  await expect(frame).not.toHaveAttribute('data-fit');
  expect(await frame.boundingBox()).toEqual({ x: 0, y: 0, width: 1920, height: 1080 });
});

test('the status line shows a live preview of the screen', async ({ page, request, baseURL }) => {
  await page.goto('/');
  const preview = page.getByRole('link', { name: 'Live preview of the output screen' });
  await expect(preview).toBeVisible();
  const first = await firstPage(request, baseURL!);
  await expect(preview.locator('iframe')).toHaveAttribute('src', first);
  await expect(page.frameLocator('.output-preview iframe').locator('.title')).toBeVisible();
  await showQuickTemplate(request, baseURL!);
  const next = (await current(request, baseURL!)).url!;
  await expect(preview.locator('iframe')).toHaveAttribute('src', next);
});
