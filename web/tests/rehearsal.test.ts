// A newcomer rehearses a whole night on the demo home `scripts/run` makes:
// the crowd on, ten messages moderated on a phone, a vote with its results
// and a draw whose winner SMS goes out, a guest's picture and a slideshow of
// it played now, a celebration screen, a guest banned and un-banned by touch
// on the phone, F1 and Exit, with the output page open beside it. Every
// operator action (a click or tap, a long press, a key press that submits, a
// field typed into) is counted; the night takes at most 60.
import type { Locator, Page } from '@playwright/test';
import { readdir, readFile, writeFile } from 'node:fs/promises';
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
  // One pick from a list or a drop-down.
  async choose(target: Locator, option: string, what: string) {
    this.count(what);
    await target.selectOption(option);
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
  // A finger held on target until opened shows, through the browser's own
  // touch input.
  async longPress(page: Page, target: Locator, opened: Locator, what: string) {
    this.count(what);
    const box = (await target.boundingBox())!;
    const at = [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }];
    const touch = await page.context().newCDPSession(page);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
    await expect(opened).toBeVisible();
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await touch.detach();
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

  // The crowd as it comes: a busy room in a minute.
  const crowd = page.getByRole('complementary', { name: 'Crowd' });
  await you.click(crowd.getByRole('button', { name: 'Crowd' }), 'open the crowd');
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
  const scores = async () =>
    ((await (await request.get(`${baseURL}/api/voting`)).json()).results.labels as string[]).slice(0, 3).map(parseFloat);
  await expect.poll(async () => Math.max(...(await scores())), { timeout: 120_000 }).toBeGreaterThan(0);
  await you.click(commands.getByRole('button', { name: 'Show Voting Results' }), 'Show Voting Results');
  await expect(screen.getByText('Song of the night?')).toBeVisible({ timeout: 30_000 });

  // The draw among the voters of the answer ahead, and its SMS.
  const now = await scores();
  const ahead = 'ABC'[now.indexOf(Math.max(...now))]!;
  await you.click(panels.getByRole('button', { name: 'Voting', exact: true }), 'back to Voting');
  await you.click(setup.getByLabel(`Winning answer ${ahead}`), 'the winning answer');
  await you.click(page.getByRole('tab', { name: /Send Winner SMS/ }), 'Send Winner SMS tab');
  const draw = page.locator('.draw-controls[data-tab="vote"]');
  await you.click(draw.getByRole('button', { name: 'Turn prize draws on' }), 'turn prize draws on');
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await you.type(prompt.getByLabel('Enter Password'), 'demo-system', 'system password');
  await you.click(prompt.getByRole('button', { name: 'OK' }), 'OK');
  await you.click(draw.getByRole('button', { name: 'Pick Winner' }), 'Pick Winner');
  await expect(draw.getByRole('listbox', { name: 'Winners' }).getByRole('option')).toHaveCount(1);
  await you.type(draw.getByLabel('Please type YES in this box before you send a SMS'), 'YES', 'YES');
  await you.click(draw.getByRole('button', { name: 'Send SMS' }), 'Send SMS');
  await you.click(page.getByRole('alertdialog').getByRole('button', { name: 'Yes' }), 'sure: Yes');
  // The tab says when it has gone; the guest's phone got it.
  await expect(draw.getByRole('status').filter({ hasText: 'The winner SMS has been sent.' })).toBeVisible({
    timeout: 60_000,
  });
  // (The list is read afresh only while the modem is not polling for the crowd.)
  const sent = async () => (await (await request.get(`${baseURL}/api/testphone/sent`)).json()).sent as { text: string }[];
  await expect
    .poll(async () => (await sent()).map(({ text }) => text).join('\n'), { timeout: 30_000 })
    .toContain('You have won the competition!!!');

  // A guest's picture arrives by Bluetooth and goes on screen.
  await writeFile(join(zebConsole.home, 'Conf', 'Bluetooth Received', 'IMG_0042.jpg'),
                  await readFile(join(shipped, 'Splash Background', 'splashscreen.jpg')));
  const ask = page.getByRole('alertdialog').filter({ hasText: 'New Picture recived via Bluetooth' });
  await expect(ask).toBeVisible({ timeout: 30_000 });
  await you.click(ask.getByRole('button', { name: 'Yes' }), 'view the picture');
  await you.click(page.getByRole('button', { name: 'Display Image' }), 'Display Image');
  await expect(screen.locator('img[src^="/home-files/guest/"][src$=".jpg"]')).toBeVisible({ timeout: 30_000 });
  // Its name in the picture library, the one picture there.
  const [picture] = await readdir(join(zebConsole.home, 'Conf', 'Picture Messages'));

  // The same picture in a slideshow, played now: it goes up between the messages.
  await you.click(page.getByRole('tab', { name: 'Slideshow Creator' }), 'Slideshow Creator tab');
  const creator = page.getByRole('tabpanel', { name: 'Slideshow Creator' });
  await you.click(creator.getByRole('button', { name: 'Add from picture library' }), 'Add from picture library');
  const library = page.getByRole('dialog', { name: 'Picture library' });
  await you.choose(library.getByRole('listbox', { name: 'Pictures' }), picture!, 'the picture');
  await you.click(library.getByRole('button', { name: 'Add to slide show library' }), 'Add to slide show library');
  await you.click(creator.getByRole('button', { name: 'Add', exact: true }), 'Add');
  await expect(creator.getByRole('listbox', { name: 'Slides' }).getByRole('option')).toHaveText([picture!]);
  await you.choose(creator.getByLabel('Template'), 'Blue Circles HD - Photo Full Screen', 'Template');
  await you.click(creator.getByRole('button', { name: 'Save' }), 'Save');
  const naming = page.getByRole('dialog', { name: 'Enter Slide Show Name' });
  await you.type(naming.getByLabel('Slide Show Name'), 'Guests tonight', 'slideshow name');
  await you.click(naming.getByRole('button', { name: 'OK' }), 'OK');
  await you.click(creator.getByRole('button', { name: 'Play now' }), 'Play now');
  await expect(screen.locator(`img[src*="Slideshow%20Images"][src*="${encodeURIComponent(picture!)}"]`)).toBeVisible({
    timeout: 60_000,
  });

  // A celebration screen.
  const quick = page.getByRole('region', { name: 'Display Time for quick images and voting screens' });
  await you.click(quick.getByRole('button', { name: 'Celebration Message' }), 'Celebration Message');
  const celebration = page.getByRole('group', { name: 'Select Header and Message' });
  await you.click(celebration.getByLabel('Congratulations', { exact: true }), 'Congratulations');
  await you.type(celebration.locator('textarea[name="CelMessage"]'), 'Well done Sam and Jess', 'message');
  await you.click(celebration.getByRole('button', { name: 'OK' }), 'OK');
  await expect(screen.frameLocator('iframe.zeb-frame').getByText('Congratulations')).toBeVisible({ timeout: 30_000 });

  // A guest banned by a long press on their row in the user database, on the
  // phone, and un-banned through the row's menu button.
  await you.tap(phone.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'System Setup' }), 'System Setup');
  const guard = phone.getByRole('dialog', { name: 'Enter Password' });
  await you.type(guard.getByLabel('Enter Password'), 'demo-system', 'system password');
  await you.tap(guard.getByRole('button', { name: 'OK' }), 'OK');
  await you.tap(phone.getByRole('button', { name: 'Edit User Database' }), 'Edit User Database');
  // The first guest listed, found by number from then on: the crowd's newcomers may sort before them.
  const users = phone.getByRole('grid', { name: 'Users' });
  const number = (await users.getByRole('row').nth(1).getByRole('gridcell').first().textContent())!;
  const guest = users.getByRole('row').filter({ hasText: number });
  const rowMenu = phone.getByRole('menu');
  const banned = guest.getByRole('gridcell').nth(4);
  await expect(banned).toHaveText('False');
  await you.longPress(phone, guest.getByRole('gridcell').first(), rowMenu, 'hold the guest');
  await you.tap(rowMenu.getByRole('menuitem', { name: 'Ban / Un-ban User' }), 'Ban / Un-ban User');
  await expect(banned).toHaveText('True');
  // In sight on the phone, without scrolling the grid sideways.
  await expect(guest.getByRole('button', { name: 'Row actions' })).toBeInViewport();
  await you.tap(guest.getByRole('button', { name: 'Row actions' }), 'the row menu button');
  await you.tap(rowMenu.getByRole('menuitem', { name: 'Ban / Un-ban User' }), 'Ban / Un-ban User');
  await expect(banned).toHaveText('False');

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
