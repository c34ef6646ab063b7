import { chmodSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, sql, writeIni, zebconfPath } from './helpers/home';

const master = 'KV7Lantro';
const restartForMonitor = 'You will need to restart ZEB Variro before this setting takes effect';

// Two monitors as xrandr lists them, a folder for the XML file and a show
// player standing in for BluffTitler.
test.use({
  prepareHome: homeWith((home) => {
    writeFileSync(
      join(home, 'monitors.txt'),
      'Monitors: 2\n 0: +*DP-1 1920/530x1080/300+0+0  DP-1\n 1: +HDMI-1 1280/340x1024/270+1920+0  HDMI-1\n',
    );
    mkdirSync(join(home, 'xmlout'));
    mkdirSync(join(home, 'bluff'));
    writeFileSync(join(home, 'bluff', 'BluffTitler.exe'), '#!/bin/sh\nexec cat >/dev/null\n');
    chmodSync(join(home, 'bluff', 'BluffTitler.exe'), 0o755);
    writeIni(zebconfPath(home), readyZebconf({ WEB: { MonitorsCommand: `cat ${join(home, 'monitors.txt')}` } }));
  }),
});

async function openSystemSetup(page: Page) {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  const panel = page.locator('section[data-panel="system"]');
  await expect(panel.getByLabel('Message text')).toBeVisible();
  return panel;
}

async function answerMessage(page: Page, text: string) {
  const box = page.getByRole('alertdialog').filter({ hasText: text });
  await expect(box).toBeVisible();
  await box.getByRole('button', { name: 'OK' }).click();
}

async function pick(page: Page, button: string, steps: string[], folder?: string) {
  await page.getByRole('button', { name: `${button} ..` }).click();
  const dialog = page.getByRole('dialog').filter({ has: page.getByRole('button', { name: 'Up' }) });
  if (folder) {
    await dialog.getByLabel('Folder').fill(folder);
    await dialog.getByLabel('Folder').press('Enter');
    await expect(dialog.getByLabel('Folder')).toHaveValue(folder);
  }
  for (const step of steps) await dialog.getByRole('button', { name: step, exact: true }).click();
  await dialog.getByRole('button', { name: 'OK' }).click();
  await expect(dialog).toBeHidden();
}

test('every option control is stored, and reads back after a restart', async ({ page, zebConsole }) => {
  const home = zebConsole.home;
  await page.goto('/');
  let panel = await openSystemSetup(page);

  await panel.getByLabel('Message text').fill('Text us on');
  await panel.getByLabel('Message text').press('Tab');
  await panel.getByLabel('System Name').fill('Club Nova');
  await panel.getByLabel('System Name').press('Enter');
  await panel.getByLabel('Enable auto session name').uncheck();
  await panel.getByLabel('Enable auto video on start-up').check();
  await panel.getByLabel('Enable auto message authorisation').click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }).click();
  await expect(panel.getByLabel('Enable auto message authorisation')).toBeChecked();
  await panel.getByLabel('Populate Blank Messages On Start Up').check();
  // Taken at once, stored at close.
  await panel.getByLabel('Show notification for pictures messages').uncheck();
  await panel.getByLabel('Control Panel Monitor Number').selectOption({ label: '2' });
  await answerMessage(page, restartForMonitor);
  await panel.getByLabel('Output Monitor Number').selectOption({ label: '1' });
  await answerMessage(page, restartForMonitor);
  // The XML folder picker starts in the configuration folder.
  await pick(page, 'XML path', ['Up', 'xmlout']);
  await expect(panel.getByLabel('XML path', { exact: true })).toHaveValue(join(home, 'xmlout'));
  await pick(page, 'BluffTitler EXE path', ['bluff', 'BluffTitler.exe'], home);
  await panel.getByLabel('Enable BluffTitler').check();
  await answerMessage(page, 'You must restart ZEB to enable Bluff Titler');
  await panel.getByLabel('Enable Manager Acess to Database').check();
  await panel.getByLabel('Enable Manager Acess to SlideShow').check();
  await panel.getByLabel('Enable ZEB main output').uncheck();
  // Output off: its monitor and BluffTitler controls rest.
  await expect(panel.getByLabel('Output Monitor Number')).toBeDisabled();
  await expect(panel.getByLabel('Enable BluffTitler')).toBeDisabled();
  await expect(panel.getByRole('button', { name: 'BluffTitler EXE path ..' })).toBeDisabled();
  await expect(panel.getByRole('button', { name: 'XML path ..' })).toBeEnabled();

  const setup = readIni(zebconfPath(home)).SETUP;
  expect(setup).toMatchObject({
    MessageText: 'Text us on',
    SystemName: 'Club Nova',
    AutoSession: '0',
    AutoVideo: '1',
    AutoMSG: '1',
    ControlPanelMonitor: '1',
    OutPutMonitor: '0',
    XMLPath: join(home, 'xmlout'),
    BluffTitlerPath: join(home, 'bluff', 'BluffTitler.exe'),
    BluffEnabled: '1',
    EnableOutput: '0',
  });
  expect(setup.ShowPicMsg).not.toBe('0');
  expect(sql(home, 'SELECT ManagerDBAccess, ManagerSlideShowAccess, PopulateBlankMsg FROM Setup')).toBe('1|1|1');

  await zebConsole.restart();
  await page.reload();
  // Auto session name is off now: the session dialog asks.
  const sessionDialog = page.getByRole('dialog', { name: 'ZEB Variro Session Name' });
  await sessionDialog.getByRole('button', { name: 'Set' }).click();
  panel = await openSystemSetup(page);
  await expect(panel.getByLabel('Message text')).toHaveValue('Text us on');
  await expect(panel.getByLabel('System Name')).toHaveValue('Club Nova');
  await expect(panel.getByLabel('Enable auto session name')).not.toBeChecked();
  await expect(panel.getByLabel('Enable auto video on start-up')).toBeChecked();
  await expect(panel.getByLabel('Enable auto message authorisation')).toBeChecked();
  await expect(panel.getByLabel('Populate Blank Messages On Start Up')).toBeChecked();
  await expect(panel.getByLabel('Show notification for pictures messages')).not.toBeChecked();
  await expect(panel.getByLabel('Control Panel Monitor Number')).toHaveValue('1');
  await expect(panel.getByLabel('Output Monitor Number')).toHaveValue('0');
  await expect(panel.getByLabel('XML path', { exact: true })).toHaveValue(join(home, 'xmlout'));
  await expect(panel.getByLabel('BluffTitler EXE path', { exact: true })).toHaveValue(join(home, 'bluff', 'BluffTitler.exe'));
  await expect(panel.getByLabel('Enable BluffTitler')).toBeChecked();
  await expect(panel.getByLabel('Enable Manager Acess to Database')).toBeChecked();
  await expect(panel.getByLabel('Enable Manager Acess to SlideShow')).toBeChecked();
  await expect(panel.getByLabel('Enable ZEB main output')).not.toBeChecked();
});

test('auto authorisation answered No stays off; BluffTitler without its path stores nothing', async ({ page, zebConsole }) => {
  await page.goto('/');
  const panel = await openSystemSetup(page);
  await panel.getByLabel('Enable auto message authorisation').click();
  const question = page.getByRole('alertdialog').filter({ hasText: 'This feature is not recommended' });
  await question.getByRole('button', { name: 'No' }).click();
  await expect(panel.getByLabel('Enable auto message authorisation')).not.toBeChecked();
  await expect.poll(() => readIni(zebconfPath(zebConsole.home)).SETUP.AutoMSG).toBe('0');

  await panel.getByLabel('Enable BluffTitler').click();
  await answerMessage(page, 'Choose the BluffTitler EXE path first');
  await expect(panel.getByLabel('Enable BluffTitler')).not.toBeChecked();
  expect(readIni(zebconfPath(zebConsole.home)).SETUP.BluffEnabled).toBeUndefined();
});

test('the Manager panel shows its User Database tab as soon as managers get access', async ({ page }) => {
  await page.goto('/');
  let panel = await openSystemSetup(page);
  await panel.getByLabel('Enable Manager Acess to Database').check();
  await panel.getByRole('button', { name: 'Close System Setup' }).click();
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Manager', exact: true }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  const managers = page.locator('section[data-panel="managers"]');
  await expect(managers.getByRole('tab', { name: 'User Database' })).toBeVisible();

  await managers.getByRole('button', { name: 'Close Manager' }).click();
  panel = await openSystemSetup(page);
  await panel.getByLabel('Enable Manager Acess to Database').uncheck();
  await panel.getByRole('button', { name: 'Close System Setup' }).click();
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Manager', exact: true }).click();
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(managers.getByRole('tab', { name: 'Managers Password' })).toBeVisible();
  await expect(managers.getByRole('tab', { name: 'User Database' })).toHaveCount(0);
});

test('switching the main output off darkens the output page; on brings the screen back', async ({ page, context }) => {
  const output = await context.newPage();
  await output.goto('/output');
  await expect(output.locator('iframe.shown')).toHaveCount(1, { timeout: 15_000 });
  await page.goto('/');
  const panel = await openSystemSetup(page);
  await panel.getByLabel('Enable ZEB main output').uncheck();
  await expect(output.locator('body')).toHaveAttribute('data-output', 'off');
  await expect(output.locator('iframe.shown')).toHaveCount(0);
  await panel.getByLabel('Enable ZEB main output').check();
  await expect(output.locator('body')).toHaveAttribute('data-output', 'on');
  await expect(output.locator('iframe.shown')).toHaveAttribute('src', /output\.zeb/);
});
