// What a newcomer is told: the prize draw says what turns it on and turns it
// on there with the system password; the vote draw says where the winning
// answer is chosen; "Set Vote" and "Add" say what they did; a long message is
// flagged before it is cut on screen; Operator Messages opens where a
// request waits; Exit says what becomes of the screens and waiting messages.
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', BandRate: '115200', MSGInterval: '60' } })),
  ),
});
test.setTimeout(60_000);

const panels = (page: Page) => page.getByRole('navigation', { name: 'Panels' });

test('the prize draw is turned on where it is used, and the vote draw says where its answer is chosen', async ({
  page,
}) => {
  await page.goto('/');
  await page.getByRole('tab', { name: /Prize Picker/ }).click();
  const prize = page.locator('.draw-controls[data-tab="prize"]');
  await expect(prize.getByRole('button', { name: 'Pick Winner' })).toBeDisabled();
  await expect(prize).toContainText('"Enable prize winner sending" (System Setup, General Options) turns them on');
  await prize.getByRole('button', { name: 'Turn prize draws on' }).click();
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill('KV7Lantro');
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(prize.getByRole('button', { name: 'Pick Winner' })).toBeEnabled();
  await expect(prize.getByRole('status')).toHaveText('Prize draws are on: "Pick Winner" draws a winner.');
  // The right was for this one switch: System Setup asks again.
  await panels(page).getByRole('button', { name: 'System Setup', exact: true }).click();
  await expect(page.getByRole('dialog', { name: 'Enter Password' })).toBeVisible();
  await page.getByRole('dialog', { name: 'Enter Password' }).getByRole('button', { name: 'Cancel' }).click();

  await panels(page).getByRole('button', { name: 'Voting', exact: true }).click();
  await page.getByRole('tab', { name: /Send Winner SMS/ }).click();
  await expect(page.locator('.draw-controls[data-tab="vote"]')).toContainText(
    'No winning answer chosen yet: on the "Voting Setup" tab',
  );
});

test('Set Vote and Add say what they did, and a long message is flagged', async ({ page, request, baseURL }) => {
  await page.goto('/');
  await testPhoneSms(request, baseURL!, '+447700900201', `A very long story about tonight ${'and more '.repeat(20)}the end`);
  const awaiting = page.getByRole('table', { name: 'Messages awaiting authorisation' });
  await expect(awaiting.getByRole('row', { name: /very long story/ })).toBeVisible({ timeout: 20_000 });
  await expect(page.getByRole('note').filter({ hasText: 'Long message' })).toBeVisible();

  await page.getByRole('textbox', { name: 'Add Filtered Word' }).fill('rubbish');
  await page.getByRole('button', { name: 'Add Filtered Word: Add' }).click();
  await expect(page.getByRole('status').filter({ hasText: '"rubbish" is now a filtered word' })).toBeVisible();

  await panels(page).getByRole('button', { name: 'Voting', exact: true }).click();
  await page.getByLabel('Question').fill('Song of the night?');
  const answers = page.getByRole('table', { name: 'Answers' });
  for (const [letter, answer] of [['A', 'Mr Brightside'], ['B', 'Dancing Queen'], ['C', 'Sweet Caroline']]) {
    await answers.getByLabel(letter, { exact: true }).fill(answer);
  }
  await page.getByRole('combobox', { name: 'Template' }).selectOption({ index: 1 });
  await page.getByRole('button', { name: 'Set Vote' }).click();
  await expect(page.getByRole('status').filter({ hasText: 'The vote is set: guests can text A to C now.' })).toBeVisible();
});

test('Operator Messages opens where a request waits, and Exit names what is waiting', async ({ page, request, baseURL }) => {
  await page.goto('/');
  await testPhoneSms(request, baseURL!, '+447700900202', 'request Dancing Queen please');
  await testPhoneSms(request, baseURL!, '+447700900203', 'Hello from the bar');
  await expect(page.getByRole('tab', { name: /Operator Messages \(1\)/ })).toBeVisible({ timeout: 20_000 });
  await page.getByRole('tab', { name: /Operator Messages/ }).click();
  await expect(page.getByRole('tab', { name: /^ ?Requests \(1\)/ })).toHaveAttribute('aria-selected', 'true');
  await expect(page.getByText(/Dancing Queen please/)).toBeVisible();

  await expect(page.getByRole('tab', { name: /Authorise Messages \(1\)/ })).toBeVisible({ timeout: 20_000 });
  await page.getByRole('button', { name: 'File' }).click();
  await page.getByRole('menuitem', { name: 'Exit' }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('an output page opened by hand keeps its last page');
  await expect(question).toContainText('1 message waits for authorisation and 0 on the stack: they are kept for the next start.');
  await question.getByRole('button', { name: 'No' }).click();
});
