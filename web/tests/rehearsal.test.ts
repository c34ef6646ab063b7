// A newcomer rehearses a whole night on the demo home `scripts/run` makes:
// the crowd on, ten messages moderated on a phone, a vote with its results
// and a draw whose winner SMS goes out, a guest's picture, a celebration
// screen, F1 and Exit, with the output page open beside it. Every operator
// action (a click or tap, a key press that submits, a field typed into) is
// counted; the night takes at most 60.
import type { Locator, Page } from '@playwright/test';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { expect, test } from './fixtures/console';

const shipped = fileURLToPath(new URL('../../assets/Conf', import.meta.url));

// The demo home as it comes: no settings of the test's own.
test.use({ consoleArgs: ['--demo'] });
test.setTimeout(240_000);

// The operator's hands: each call is one action.
class Operator {
  actions = 0;
  readonly log: string[] = [];
  private count(what: string) {
    this.actions++;
    this.log.push(what);
  }
  async click(target: Locator, what: string) {
    this.count(what);
    await target.click();
  }
  async tap(target: Locator, what: string) {
    this.count(what);
    await target.tap();
  }
  async type(target: Locator, text: string, what: string) {
    this.count(what);
    await target.fill(text);
  }
  async press(page: Page, key: string, what: string) {
    this.count(what);
    await page.keyboard.press(key);
  }
  async open(page: Page, address: string, what: string) {
    this.count(what);
    await page.goto(address);
  }
}

test('a night rehearsed in at most 60 actions', async ({ page, browser, request, baseURL, zebConsole, context }) => {
  const you = new Operator();
  const output = await (await browser.newContext({ baseURL, viewport: { width: 1920, height: 1080 } })).newPage();
  await output.goto('/output');
  const screen = output.frameLocator('iframe.screen-frame.shown');
  await page.setViewportSize({ width: 1920, height: 1080 });
  await you.open(page, '/', 'open the console');
  await expect(page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Voting' })).toBeEnabled({
    timeout: 30_000,
  });

  // The crowd: a busy room in a minute.
  const crowd = page.getByRole('complementary', { name: 'Crowd' });
  await you.click(crowd.getByRole('button', { name: 'Crowd' }), 'open the crowd');
  await you.type(crowd.getByLabel('Guests'), '40', 'guests');
  await you.type(crowd.getByLabel('SMS a minute'), '180', 'rate');
  await you.click(crowd.getByRole('button', { name: 'Start' }), 'start the crowd');
  await expect(crowd.getByRole('status')).toHaveText(/Texting: [1-9]\d* SMS sent/, { timeout: 30_000 });

  // Ten messages moderated on a phone, one tap each: the next is selected by itself.
  const phone = await (
    await browser.newContext({ baseURL, viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true })
  ).newPage();
  await you.open(phone, '/', 'open the console on the phone');
  const awaiting = phone.getByRole('table', { name: 'Messages awaiting authorisation' });
  for (let i = 0; i < 10; i++) {
    await expect(awaiting.locator('tbody tr').first()).toBeVisible({ timeout: 60_000 });
    await expect(phone.locator('textarea[name="MsgDBMemo"]')).not.toHaveValue('');
    // The crowd repeats its texts, so the next message may read as this one:
    // the tap has done its work when the console has taken the authorisation.
    const authorised = phone.waitForResponse((r) => r.url().endsWith('/api/moderation/authorise') && r.ok());
    await you.tap(phone.getByRole('button', { name: 'Authorise', exact: true }), 'authorise');
    await authorised;
  }
  await expect(screen.locator('.entry').first()).toBeVisible({ timeout: 60_000 });

  // A vote: the crowd votes for its letters as soon as it is set.
  const panels = page.getByRole('navigation', { name: 'Panels' });
  const commands = page.getByRole('navigation', { name: 'Commands' });
  await you.click(panels.getByRole('button', { name: 'Voting', exact: true }), 'Voting panel');
  const setup = page.getByRole('tabpanel', { name: 'Voting Setup' });
  await you.type(setup.getByLabel('Question'), 'Song of the night?', 'question');
  for (const [letter, answer] of [['A', 'Mr Brightside'], ['B', 'Dancing Queen'], ['C', 'Sweet Caroline']]) {
    await you.type(setup.getByLabel(letter, { exact: true }), answer, `answer ${letter}`);
  }
  await you.click(setup.getByRole('button', { name: 'Set Vote' }), 'Set Vote');
  await expect(setup.getByRole('status').filter({ hasText: 'The vote is set' })).toBeVisible();
  await you.click(commands.getByRole('button', { name: 'Show Voting', exact: true }), 'Show Voting');
  await expect(screen.getByText('Song of the night?')).toBeVisible({ timeout: 30_000 });
  // The vote screen took the console to Messages; the crowd's votes come in meanwhile.
  await expect
    .poll(async () => (await (await request.get(`${baseURL}/api/voting`)).json()).results.labels[0], { timeout: 90_000 })
    .not.toMatch(/^0(\.0)?%$/);
  await you.click(commands.getByRole('button', { name: 'Show Voting Results' }), 'Show Voting Results');
  await expect(screen.getByText('Song of the night?')).toBeVisible({ timeout: 30_000 });

  // The draw among A's voters, and its SMS.
  await you.click(panels.getByRole('button', { name: 'Voting', exact: true }), 'back to Voting');
  await you.click(setup.getByLabel('Winning answer A'), 'winning answer A');
  await you.click(page.getByRole('tab', { name: /Send Winner SMS/ }), 'Send Winner SMS tab');
  const draw = page.locator('.draw-controls[data-tab="vote"]');
  await you.click(draw.getByRole('button', { name: 'Turn prize draws on' }), 'turn prize draws on');
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await you.type(prompt.getByLabel('Enter Password'), 'KV7Lantro', 'system password');
  await you.click(prompt.getByRole('button', { name: 'OK' }), 'OK');
  await you.click(draw.getByRole('button', { name: 'Pick Winner' }), 'Pick Winner');
  await expect(draw.getByRole('listbox', { name: 'Winners' }).getByRole('option')).toHaveCount(1);
  await you.type(draw.getByLabel('Please type YES in this box before you send a SMS'), 'YES', 'YES');
  await you.click(draw.getByRole('button', { name: 'Send SMS' }), 'Send SMS');
  await you.click(page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }), 'sure: Yes');
  await you.click(page.getByRole('button', { name: 'Show test phone' }), 'show the test phone');
  await expect(page.getByRole('list', { name: 'Sent by the console' })).toContainText('You have won the competition!!!', {
    timeout: 60_000,
  });

  // A guest's picture arrives by Bluetooth and goes on screen.
  await writeFile(join(zebConsole.home, 'Conf', 'Bluetooth Received', 'IMG_0042.jpg'),
                  await readFile(join(shipped, 'Splash Background', 'splashscreen.jpg')));
  const ask = page.getByRole('alertdialog').filter({ hasText: 'New Picture recived via Bluetooth' });
  await expect(ask).toBeVisible({ timeout: 30_000 });
  await you.click(ask.getByRole('button', { name: 'Yes' }), 'view the picture');
  await you.click(page.getByRole('button', { name: 'Display Image' }), 'Display Image');
  await expect(screen.locator('img[src^="/home-files/guest/"][src$=".jpg"]')).toBeVisible({ timeout: 30_000 });

  // A celebration screen.
  const quick = page.getByRole('region', { name: 'Display Time for quick images and voting screens' });
  await you.click(quick.getByRole('button', { name: 'Celebration Message' }), 'Celebration Message');
  const celebration = page.getByRole('group', { name: 'Select Header and Message' });
  await you.click(celebration.getByLabel('Congratulations', { exact: true }), 'Congratulations');
  await you.type(celebration.locator('textarea[name="CelMessage"]'), 'Well done Sam and Jess', 'message');
  await you.click(celebration.getByRole('button', { name: 'OK' }), 'OK');
  await expect(screen.frameLocator('iframe.zeb-frame').getByText('Congratulations')).toBeVisible({ timeout: 30_000 });

  // F1, then Exit.
  const guide = context.waitForEvent('page');
  await you.press(page, 'F1', 'F1');
  expect((await guide).url()).toMatch(/guide|userguide/);
  await page.bringToFront();
  await you.click(page.getByRole('button', { name: 'File' }), 'File');
  await you.click(page.getByRole('menuitem', { name: 'Exit' }), 'Exit');
  await you.click(page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }), 'Exit: Yes');
  await expect(page.getByText('ZEB Variro has closed. You can close this window.')).toBeVisible();

  test.info().annotations.push({ type: 'actions', description: `${you.actions}: ${you.log.join(', ')}` });
  expect(you.actions).toBeLessThanOrEqual(60);
});
