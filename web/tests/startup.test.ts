import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';

const templatesMissing =
  'One or more of the default templates is missing, please re-configure in the template manager and restart ZEB';

test.describe('a first start without zebconf.ini', () => {
  test('asks for the session, leaves RunConf=0 alone in the file and reports the missing templates', async ({
    page,
    zebConsole,
  }) => {
    await page.goto('/');
    const dialog = page.getByRole('dialog', { name: 'ZEB Variro Session Name' });
    await expect(dialog).toBeVisible();
    // Start-up waits at the dialog; the file holds what it wrote so far.
    expect(readIni(zebconfPath(zebConsole.home))).toEqual({ SETUP: { RunConf: '0' } });
    await expect(page.locator('.title-line')).not.toHaveText('WARNING: Setup Error, Please run configuration!');

    await dialog.getByRole('button', { name: 'Set' }).click();
    await expect(dialog).toBeHidden();
    await expect(page.getByText(templatesMissing)).toBeVisible();
    // The shipped files were seeded into the new home.
    expect(existsSync(`${zebConsole.home}/Conf/Templates/800x600/Blue Whirl/6 MSG.htm`)).toBe(true);
    // The splash's lines went to standard output.
    expect(zebConsole.output().stdout).toContain('[10 %, "Units loaded............."]');
    expect(zebConsole.output().stdout).toContain('[100 %, "Finished............."]');
  });
});

test.describe('a start with RunConf=1', () => {
  test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { RunConf: '1' } }))) });

  test('shows the configuration warning and asks for the System Setup password', async ({ page, zebConsole }) => {
    await page.goto('/');
    await expect(page.locator('.title-line')).toHaveText('WARNING: Setup Error, Please run configuration!');
    await expect(page.getByText('Please run configuration', { exact: true })).toBeVisible();
    await page.getByRole('button', { name: 'OK' }).first().click();
    await expect(page.getByRole('dialog', { name: 'Enter Password' })).toBeVisible();
    expect(readIni(zebconfPath(zebConsole.home)).SETUP.RunConf).toBe('0');
  });
});

test.describe('a ready home', () => {
  test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { Number: '07700900123' } }))) });

  test('comes up with its title, enables the toolbar after the pause and opens the about window', async ({ page }) => {
    await page.goto('/');
    await expect(page.locator('.title-line')).toHaveText('ZEB Variro Number - 07700900123');
    await expect(page.getByRole('button', { name: 'Messages', exact: true })).toBeEnabled();

    await page.getByText('ZEB Variro V4', { exact: true }).click();
    const about = page.getByRole('dialog', { name: 'About ZEB Variro' });
    await expect(about).toContainText('Version: 4.0.0.1');
    await about.getByRole('button', { name: 'Close' }).click();
    await expect(about).toBeHidden();
  });

  test('keeps the toolbar disabled until the console has said it is enabled', async ({ page }) => {
    // The console is past its start-up pause: only the page's first read of its state is missing.
    await expect
      .poll(async () => (await (await page.request.get('/api/state')).json()).toolbar_enabled, { timeout: 20_000 })
      .toBe(true);
    let answer: () => void = () => {};
    const held = new Promise<void>((done) => (answer = done));
    await page.route('**/api/state', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto('/');
    const messages = page.getByRole('button', { name: 'Messages', exact: true });
    await expect(messages).toBeVisible();
    await expect(messages).toBeDisabled();
    await expect(page.locator('.quick-button[data-button="1"]')).toBeDisabled();
    answer();
    await expect(messages).toBeEnabled();
  });
});

test.describe('the terms', () => {
  test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ATT: '0' } }))) });

  test('"I Agree" writes ATT', async ({ page, zebConsole }) => {
    await page.goto('/');
    const terms = page.getByRole('dialog', { name: 'ZEB Terms and Conditions' });
    await expect(terms).toBeVisible();
    await terms.getByRole('button', { name: 'I Agree' }).click();
    await expect(terms).toBeHidden();
    await expect.poll(() => readIni(zebconfPath(zebConsole.home)).SETUP.ATT).toBe('1');
  });

  test('"I Dissagree" closes the console', async ({ page, zebConsole }) => {
    await page.goto('/');
    await page.getByRole('button', { name: 'I Dissagree' }).click();
    await expect(page.getByText('ZEB Variro has closed.')).toBeVisible();
    await expect.poll(() => zebConsole.output().stdout).toContain('ZebConsole closed');
    expect(readIni(zebconfPath(zebConsole.home)).SETUP.ATT).toBe('0');
  });
});

test.describe('folders in place of zebconf.ini and Templates.ini', () => {
  test.use({
    prepareHome: homeWith((home) => {
      mkdirSync(join(zebconfPath(home), 'in the way'), { recursive: true });
      mkdirSync(join(home, 'Conf', 'Templates', 'Templates.ini', 'in the way'), { recursive: true });
    }),
  });

  test('start with the defaults; the operator is warned and the error log names both', async ({ page, zebConsole }) => {
    await page.goto('/');
    await expect(
      page.getByText(/zebconf\.ini": Is a directory\. ZEB Variro starts with the default settings/),
    ).toBeVisible();
    await expect(page.getByText(/Templates\.ini": Is a directory/)).toBeVisible();
    // Start-up went on to its dialogs (the defaults ask for the session).
    await expect(page.getByRole('dialog', { name: 'ZEB Variro Session Name' })).toBeVisible();

    const logs = join(zebConsole.home, 'Conf', 'Logs');
    const errors = readdirSync(logs)
      .filter((name) => /error/i.test(name))
      .map((name) => readFileSync(join(logs, name), 'utf8'))
      .join('\n');
    expect(errors).toContain('LoadSettings - Cannot read');
    expect(errors).toContain('Templates.ini');
  });
});
