// The private chat against a real console on the virtual modem: the
// operator switches the chat on and names it, two test phone numbers join
// and chat through the venue number, the relays go out through the modem
// (the test phone's sent list), the log grid grows as they happen, and the
// output page shows the join announcement and a joined guest's message in
// chat style on the chat template.
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readIni, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200' } })),
  ),
});
test.setTimeout(150_000);

const anna = '+447700900201';
const ben = '+447700900202';

const sms = testPhoneSms;

async function answerDialog(page: Page, text: string): Promise<void> {
  const dialog = page.getByRole('alertdialog');
  await expect(dialog).toContainText(text);
  await dialog.getByRole('button', { name: 'OK' }).click();
  await expect(dialog).toHaveCount(0);
}

test('two guests chat through the venue number', async ({ page, browser, request, baseURL, zebConsole }) => {
  await page.goto('/');
  await expect(page.getByRole('tab', { name: 'Private Chat' })).toBeVisible({ timeout: 20_000 });
  await page.getByRole('tab', { name: 'Private Chat' }).click();
  const chatTab = page.getByRole('tabpanel', { name: 'Private Chat' });

  // Setup: the name goes into every SMS as one word.
  await chatTab.getByRole('tab', { name: 'Setup' }).click();
  const setup = chatTab.getByRole('tabpanel', { name: 'Setup' });
  const name = setup.getByLabel('System Name');
  await expect(name).toBeDisabled();
  await setup.getByRole('button', { name: 'Edit' }).click();
  await name.fill('');
  await name.pressSequentially('The Club');
  await expect(name).toHaveValue('TheClub');
  await name.fill('Club');
  await setup.getByLabel('Join Responce Message').fill('Be kind!');
  await expect(setup.getByRole('status', { name: 'Welcome preview' })).toHaveText('Welcome 2 Club Your ID is XX');
  await expect(setup.getByRole('status', { name: 'Characters left' })).toHaveText('Chars left:284 of 320');
  await setup.getByRole('button', { name: 'Save' }).click();
  await expect(name).toBeDisabled();
  await expect(name).toHaveValue('Club');
  await setup.getByRole('button', { name: 'Chat icon chat3.png' }).click();
  await expect(setup.getByRole('button', { name: 'Chat icon chat3.png' })).toHaveAttribute('aria-pressed', 'true');
  expect(readIni(zebconfPath(zebConsole.home)).SETUP?.ChatIcon).toBe('chat3.png');

  // The chat template on the output page.
  await setup.getByRole('button', { name: 'Activate Private Chat Template' }).click();
  await answerDialog(page, 'You have not selected anything');
  await setup.getByLabel('Template').selectOption('Blue Circles - Private Chat');
  await setup.getByRole('button', { name: 'Activate Private Chat Template' }).click();
  await expect.poll(() => readIni(zebconfPath(zebConsole.home)).STYLE?.ChatTemplate).toBe('800x600\\Blue Circles\\chat.htm');
  const output = await browser.newPage({ baseURL, viewport: { width: 1024, height: 768 } });
  await output.goto('/output');
  const screen = output.frameLocator('iframe.screen-frame.shown');
  await expect(screen.getByRole('heading', { name: 'How to chat' })).toBeVisible({ timeout: 30_000 });

  // Switched on, with the warning about SMS costs.
  await chatTab.getByLabel('Activate Private Chat').check();
  await answerDialog(page, 'depending on your GSM provider you may be charged');
  await chatTab.getByRole('tab', { name: 'Logs and Stats' }).click();
  const log = chatTab.getByRole('table', { name: 'Chat log' });

  const box = page.getByRole('complementary', { name: 'Test phone' });
  await box.getByRole('button', { name: 'Show test phone' }).click();
  const sentList = box.getByRole('list', { name: 'Sent by the console' });

  await sms(request, baseURL!, anna, 'name Anna');
  await sms(request, baseURL!, anna, 'joinchat');
  await sms(request, baseURL!, ben, 'JOINCHAT');
  await expect(log.getByRole('row', { name: /has joined/ })).toHaveCount(2, { timeout: 45_000 });
  await expect(sentList.getByText(/Welcome to Club, your ID is \d+/)).toHaveCount(2, { timeout: 45_000 });
  const idOf = async (number: string) => {
    const text = await sentList.getByRole('listitem').filter({ hasText: number }).filter({ hasText: 'Welcome' }).innerText();
    return /your ID is (\d+)/.exec(text)![1];
  };
  const annaId = await idOf(anna);
  const benId = await idOf(ben);
  expect(annaId).not.toBe(benId);

  // Each writes to the other by ID; neither learns the other's number.
  await sms(request, baseURL!, anna, `user${benId} Hi Ben,\r\nsee you at the bar`);
  await sms(request, baseURL!, ben, `USER${annaId} On my way`);
  await expect(log.getByRole('row', { name: new RegExp(`Message from USER${annaId} to USER${benId}`) })).toBeVisible({
    timeout: 45_000,
  });
  await expect(log.getByRole('row', { name: new RegExp(`Message from USER${benId} to USER${annaId}`) })).toBeVisible();
  const toBen = sentList.getByRole('listitem').filter({ hasText: ben }).filter({ hasText: `User${annaId}:` });
  await expect(toBen).toContainText(`User${annaId}: Hi Ben, see you at the bar`, { timeout: 45_000 });
  await expect(sentList.getByRole('listitem').filter({ hasText: anna }).filter({ hasText: `User${benId}:` })).toContainText(
    `User${benId}: On my way`,
  );

  // A joined guest's screen message, once authorised, shows in chat style.
  await sms(request, baseURL!, anna, 'Best night ever');
  await page.getByRole('tab', { name: /Authorise Messages/ }).click();
  const row = page.getByRole('table', { name: 'Messages awaiting authorisation' }).getByRole('row', { name: /Best night ever/ });
  await expect(row).toBeVisible({ timeout: 45_000 });
  await row.click();
  await page.getByRole('button', { name: 'Authorise', exact: true }).click();

  await expect(screen.getByText(`User${annaId} has joined Club`)).toBeVisible({ timeout: 45_000 });
  const annaLine = screen.locator('.line').filter({ hasText: 'Best night ever' });
  await expect(annaLine.locator('.name')).toHaveText(`Anna (USER${annaId})`, { timeout: 45_000 });
  await expect(annaLine.locator('img[src$="chat1.png"]')).toHaveCount(1);
  const announcement = screen.locator('.line').filter({ hasText: `User${annaId} has joined Club` });
  await expect(announcement.locator('img[src$="chat3.png"]')).toHaveCount(1);
});
