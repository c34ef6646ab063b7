// The screenshots of the user guide, from one demo console walked through a
// rehearsed night: a few guests' messages, the modem and template tabs, a
// vote with its results and a draw, the crowd running, moderation and the
// user database's row menu on a phone, a slideshow played now and a
// celebration screen. Written into public/guide/ beside the guide's page and
// squeezed by pngquant when the machine has it.
import { execFileSync } from 'node:child_process';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Locator, Page } from '@playwright/test';

import { expect, test } from '../tests/fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from '../tests/helpers/home';
import { testPhoneSms } from '../tests/helpers/testphone';

const master = 'KV7Lantro';
const shipped = fileURLToPath(new URL('../../assets/Conf', import.meta.url));
const shotPath = (name: string) => fileURLToPath(new URL(`../public/guide/${name}`, import.meta.url));

function hasPngquant(): boolean {
  try {
    execFileSync('pngquant', ['--version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}
const squeeze = hasPngquant();

// One screenshot of the page (or of one part of it) into the guide.
async function shot(target: Page | Locator, name: string): Promise<void> {
  const path = shotPath(name);
  // Animations run to their end first: a screen caught mid-fade reads badly.
  await target.screenshot({ path, animations: 'disabled' });
  if (squeeze) execFileSync('pngquant', ['--force', '--skip-if-larger', '--quality=60-90', '--output', path, path]);
}

test.use({
  consoleArgs: ['--demo'],
  viewport: { width: 1100, height: 720 },
  prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200', DataBits: '8', Parity: 'None', StopBits: '1' } }))),
});
test.setTimeout(300_000);

async function unlock(page: Page) {
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(master);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(prompt).toBeHidden();
}

async function openSystemSetupTab(page: Page, tab: string) {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup', exact: true }).click();
  await unlock(page); // asked at every opening
  await page.getByRole('tab', { name: tab }).click();
}

test('the user guide screenshots', async ({ page, browser, request, baseURL, zebConsole }) => {
  const panels = page.getByRole('navigation', { name: 'Panels' });
  const commands = page.getByRole('navigation', { name: 'Commands' });
  // The big screen at a size that keeps its shots small.
  const output = await (await browser.newContext({ baseURL, viewport: { width: 640, height: 360 } })).newPage();
  await output.goto('/output');
  const screen = output.frameLocator('iframe.screen-frame.shown');

  await test.step('the console, the modem and the templates', async () => {
    await page.goto('/');
    const guests = [
      ['+447700900101', 'Happy birthday Jess from table 4!'],
      ['+447700900102', 'Play some Abba please DJ'],
      ['+447700900103', 'Best night out in ages'],
      ['+447700900104', 'Hi to everyone from the hen party'],
    ];
    for (const [number, text] of guests) await testPhoneSms(request, baseURL!, number!, text!);
    const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
    await expect(awaiting.getByRole('row', { name: /hen party/ })).toBeVisible({ timeout: 30_000 });
    await awaiting.getByRole('row', { name: /Best night out/ }).click();
    await expect(page.getByText('Please wait…')).toBeHidden();
    await shot(page, 'console.png');

    await openSystemSetupTab(page, 'GSM Modem');
    await expect(page.getByText('Connection Test').first()).toBeVisible();
    await shot(page, 'modem.png');

    await page.getByRole('tab', { name: 'Template Manager' }).click();
    await expect(page.getByText('Default Message Template').first()).toBeVisible();
    await shot(page, 'templates.png');
  });

  await test.step('a vote, its results and a draw', async () => {
    await panels.getByRole('button', { name: 'Voting', exact: true }).click();
    await expect(page.getByRole('button', { name: 'Set Vote' })).toBeVisible();
    await page.getByLabel('Question').fill('Song of the night?');
    const answers = page.getByRole('table', { name: 'Answers' });
    for (const [letter, answer] of [['A', 'Mr Brightside'], ['B', 'Dancing Queen'], ['C', 'Sweet Caroline']]) {
      await answers.getByLabel(letter!, { exact: true }).fill(answer!);
    }
    await shot(page, 'voting.png');

    await page.getByRole('button', { name: 'Set Vote' }).click();
    await expect(page.getByRole('status').filter({ hasText: 'The vote is set' })).toBeVisible();
    const votes = 'AAAAABBBCA'.split('');
    for (const [i, letter] of votes.entries()) await testPhoneSms(request, baseURL!, `+4477009002${10 + i}`, letter);
    await expect
      .poll(async () => (await (await request.get(`${baseURL}/api/voting`)).json()).session_votes, { timeout: 60_000 })
      .toBe(votes.length);
    await commands.getByRole('button', { name: 'Show Voting Results' }).click();
    await expect(screen.getByText('Song of the night?')).toBeVisible({ timeout: 30_000 });
    await expect(screen.getByText('Sweet Caroline')).toBeVisible();
    await shot(output, 'vote-results.png');

    await panels.getByRole('button', { name: 'Voting', exact: true }).click();
    await page.getByLabel('Winning answer A').click();
    await page.getByRole('tab', { name: /Send Winner SMS/ }).click();
    const draw = page.locator('.draw-controls[data-tab="vote"]');
    await draw.getByRole('button', { name: 'Turn prize draws on' }).click();
    await unlock(page);
    await draw.getByRole('button', { name: 'Pick Winner' }).click();
    await expect(draw.getByRole('listbox', { name: 'Winners' }).getByRole('option')).toHaveCount(1);
    await draw.getByLabel('Please type YES in this box before you send a SMS').fill('YES');
    await shot(page, 'prize-draw.png');
  });

  await test.step('the crowd running', async () => {
    await panels.getByRole('button', { name: 'Messages', exact: true }).click();
    const crowd = page.getByRole('complementary', { name: 'Crowd' });
    await crowd.getByRole('button', { name: 'Crowd' }).click();
    await crowd.getByLabel('Guests').fill('30');
    await crowd.getByLabel('SMS a minute').fill('240');
    await crowd.getByRole('button', { name: 'Start' }).click();
    const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
    await expect(awaiting.locator('tbody tr').nth(9)).toBeAttached({ timeout: 60_000 });
    await expect(crowd.getByRole('status')).toHaveText(/Texting: [1-9]\d+ SMS sent/);
    await shot(page, 'crowd.png');
    await crowd.getByRole('button', { name: 'Stop' }).click();
    await crowd.getByRole('button', { name: 'Crowd' }).click();
  });

  const phone = await (
    await browser.newContext({ baseURL, viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true })
  ).newPage();
  await test.step('moderating on a phone', async () => {
    await phone.goto('/');
    const awaiting = phone.getByRole('table', { name: 'Messages awaiting authorisation' });
    await awaiting.locator('tbody tr').nth(1).tap();
    await expect(phone.locator('textarea[name="MsgDBMemo"]')).not.toHaveValue('');
    await shot(phone, 'phone.png');
  });

  await test.step('a slideshow played now', async () => {
    await writeFile(join(zebConsole.home, 'Conf', 'Bluetooth Received', 'IMG_0042.jpg'),
                    await readFile(join(shipped, 'Splash Background', 'splashscreen.jpg')));
    const ask = page.getByRole('alertdialog').filter({ hasText: 'New Picture recived via Bluetooth' });
    await ask.getByRole('button', { name: 'Yes' }).click({ timeout: 30_000 });
    const [picture] = await readdir(join(zebConsole.home, 'Conf', 'Picture Messages'));
    await page.getByRole('tab', { name: 'Slideshow Creator' }).click();
    const creator = page.getByRole('tabpanel', { name: 'Slideshow Creator' });
    await creator.getByRole('button', { name: 'Add from picture library' }).click();
    const library = page.getByRole('dialog', { name: 'Picture library' });
    await library.getByRole('listbox', { name: 'Pictures' }).selectOption(picture!);
    await library.getByRole('button', { name: 'Add to slide show library' }).click();
    await creator.getByRole('button', { name: 'Add', exact: true }).click();
    await creator.getByLabel('Template').selectOption('Blue Circles HD - Photo Full Screen');
    await creator.getByRole('button', { name: 'Save' }).click();
    const naming = page.getByRole('dialog', { name: 'Enter Slide Show Name' });
    await naming.getByLabel('Slide Show Name').fill('Guests tonight');
    await naming.getByRole('button', { name: 'OK' }).click();
    await creator.getByRole('button', { name: 'Play now' }).click();
    await expect(screen.locator('img[src*="Slideshow%20Images"]')).toBeVisible({ timeout: 30_000 });
    await shot(page, 'slideshow.png');
    await page.getByRole('tab', { name: 'Slideshows Scheduler' }).click();
    await page.getByRole('tabpanel', { name: 'Slideshows Scheduler' }).getByRole('button', { name: 'Stop' }).click();
  });

  await test.step('a celebration screen', async () => {
    const quick = page.getByRole('region', { name: 'Display Time for quick images and voting screens' });
    await quick.getByRole('button', { name: 'Celebration Message' }).click();
    const celebration = page.getByRole('group', { name: 'Select Header and Message' });
    await celebration.getByLabel('Congratulations', { exact: true }).click();
    await celebration.locator('textarea[name="CelMessage"]').fill('Well done Sam and Jess');
    await celebration.getByRole('button', { name: 'OK' }).click();
    await expect(screen.frameLocator('iframe.zeb-frame').getByText('Well done Sam and Jess')).toBeVisible({ timeout: 30_000 });
    await shot(output, 'celebration.png');
  });

  await test.step("the user database's row menu on a phone", async () => {
    await phone.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup' }).tap();
    await unlock(phone);
    await phone.getByRole('button', { name: 'Edit User Database' }).tap();
    const first = phone.getByRole('grid', { name: 'Users' }).getByRole('row').nth(1);
    await first.getByRole('button', { name: 'Row actions' }).tap();
    await expect(phone.getByRole('menu')).toBeVisible();
    await shot(phone, 'userdb-touch.png');
  });
});
