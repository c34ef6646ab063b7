// A timed screen pressed as soon as the toolbar is enabled (in the start-up
// pause, before the console's first output tick) is on the output page at
// once: the output page stops showing the splash for it. The display time is
// "10 Mins", so a screen held back until its display time has passed would
// never show within the test.
import type { APIRequestContext, Page } from '@playwright/test';

import { expect, test } from './fixtures/console';

test.use({ consoleArgs: ['--demo'] });

interface Current {
  url: string | null;
  shown: boolean;
}

async function current(request: APIRequestContext, baseURL: string): Promise<Current> {
  return (await request.get(`${baseURL}/api/output/current`)).json();
}

// The page the console shows once a command's call is answered: another
// than before, and shown.
async function newPageShown(request: APIRequestContext, baseURL: string, before: Current): Promise<string> {
  let url: string | null = null;
  await expect
    .poll(async () => {
      const now = await current(request, baseURL);
      url = now.url;
      return now.shown && now.url !== before.url;
    })
    .toBe(true);
  return url!;
}

async function setUpVote(request: APIRequestContext, baseURL: string): Promise<void> {
  const headers = { Origin: baseURL };
  const answers = ['Mr Brightside', 'Sweet Caroline', ...Array<string | null>(24).fill(null)];
  const setup = await request.put(`${baseURL}/api/voting/setup`, {
    headers,
    data: { question: 'Which song closes the night?', answers },
  });
  expect(setup.ok(), await setup.text()).toBeTruthy();
  const set = await request.post(`${baseURL}/api/voting/set`, { headers, data: { template: 'Blue Circles - 6 Votes' } });
  expect(set.ok(), await set.text()).toBeTruthy();
}

const quickPanel = (page: Page) => page.getByRole('region', { name: 'Display Time for quick images and voting screens' });

const cases: { name: string; press: (page: Page) => Promise<void> }[] = [
  {
    name: '"Show Voting Results" after "Set Vote"',
    press: (page) =>
      page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Show Voting Results' }).click(),
  },
  {
    name: 'a quick image',
    press: (page) => quickPanel(page).getByRole('button', { name: 'Cheers!' }).click(),
  },
  {
    name: 'the celebration screen',
    press: async (page) => {
      await quickPanel(page).getByRole('button', { name: 'Celebration Message' }).click();
      const celebration = page.getByRole('group', { name: 'Select Header and Message' });
      await celebration.locator('textarea[name="CelMessage"]').fill('Sam is 30');
      await celebration.getByRole('button', { name: 'OK' }).click();
      await expect(celebration).toBeHidden();
    },
  },
];

for (const { name, press } of cases) {
  test(`${name} pressed right after start-up is on the output page at once`, async ({ page, browser, request, baseURL }) => {
    await setUpVote(request, baseURL!);
    const output = await browser.newPage({ baseURL });
    await output.goto('/output');
    await page.goto('/');
    await quickPanel(page).getByLabel('Display Time', { exact: true }).selectOption({ label: '10 Mins' });
    await expect(page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Show Voting Results' }))
      .toBeEnabled({ timeout: 20_000 });
    // Usually still in the start-up pause here; a slow machine may be past the
    // first output tick, which the test then does not tell apart.
    const before = await current(request, baseURL!);
    if (before.shown) test.info().annotations.push({ type: 'note', description: 'pressed after the first output tick' });

    await press(page);
    await expect(page.getByRole('alertdialog')).toHaveCount(0);
    // The press's call may still be on its way; once it is answered the
    // console shows the page, long before the display time has passed.
    const url = await newPageShown(request, baseURL!, before);
    await expect(output.locator('iframe.screen-frame.shown')).toHaveAttribute('src', url);
    await expect(output.locator('img.splash')).toBeHidden();
    await output.close();
  });
}

// The output page asks for the current state as it opens while the notices
// bring the next: an answer that reaches the page after a newer notice must
// not put back what was shown before (the splash, under load, stayed over the
// vote screen for its whole display time).
test('an answer overtaken by a newer notice does not undo the timed screen', async ({ page, browser, request, baseURL }) => {
  await setUpVote(request, baseURL!);
  await page.goto('/');
  await quickPanel(page).getByLabel('Display Time', { exact: true }).selectOption({ label: '10 Mins' });
  const results = page.getByRole('navigation', { name: 'Commands' }).getByRole('button', { name: 'Show Voting Results' });
  await expect(results).toBeEnabled({ timeout: 20_000 });
  const before = await current(request, baseURL!);

  const output = await browser.newPage({ baseURL });
  // The page's answers are fetched from the console at once but handed over
  // only when the test says.
  const held: (() => Promise<void>)[] = [];
  let holding = true;
  await output.route('**/api/output/current', async (route) => {
    if (!holding) return route.continue();
    const answer = await route.fetch();
    held.push(() => route.fulfill({ response: answer }));
  });
  await output.goto('/output');
  await expect.poll(() => held.length).toBeGreaterThan(0);
  await results.click();
  const url = await newPageShown(request, baseURL!, before);
  const screen = output.locator('iframe.screen-frame.shown');
  await expect(screen).toHaveAttribute('src', url);

  const statesBefore = Number(await output.locator('body').getAttribute('data-states'));
  holding = false;
  const late = held.splice(0);
  for (const release of late) await release();
  await expect
    .poll(async () => Number(await output.locator('body').getAttribute('data-states')))
    .toBeGreaterThanOrEqual(statesBefore + late.length);
  await expect(screen).toHaveAttribute('src', url);
  await expect(output.locator('img.splash')).toBeHidden();
  await output.close();
});
