import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';

// A home that starts without questions, so no start-up dialog covers the page.
test.use({ prepareHome: homeWith((home) => writeIni(zebconfPath(home), readyZebconf())) });

// The user database opens from System Setup and the Manager panel only.
const panelButtons = ['Messages', 'Photos and Slideshows', 'Voting', 'Video Source Setup', 'Manager', 'System Setup'];

test('the console page shows the toolbar with its panel buttons', async ({ page }) => {
  await page.goto('/');
  const toolbar = page.getByRole('navigation', { name: 'Panels' });
  for (const caption of panelButtons) {
    await expect(toolbar.getByRole('button', { name: caption, exact: true })).toBeVisible();
  }
  await expect(toolbar.getByRole('button')).toHaveCount(panelButtons.length);
});

test('the File menu lists its entries and ends with Exit', async ({ page }) => {
  // Start-up notices (e.g. of a missing template) are the start-up tests'
  // business; here they are only acknowledged.
  await page.addLocatorHandler(page.getByRole('alertdialog'), (notice) =>
    notice.getByRole('button', { name: 'OK' }).click(),
  );
  await page.goto('/');
  await page.getByRole('button', { name: 'File' }).click();
  const items = page.getByRole('menuitem');
  await expect(items.first()).toHaveText('Voting');
  await expect(items.last()).toHaveText('Exit');
  await expect(page.getByRole('menuitem', { name: 'Exit' })).toBeEnabled();
});

test('the output page is black and hides the pointer', async ({ page }) => {
  await page.goto('/output');
  const body = page.locator('body');
  await expect(body).toHaveCSS('background-color', 'rgb(0, 0, 0)');
  await expect(body).toHaveCSS('cursor', 'none');
  await expect(page.locator('#screen')).toHaveCSS('background-color', 'rgb(0, 0, 0)');
});

test('the output page keeps the shown page until the next one has loaded', async ({ page }) => {
  // Stand-ins for the console's render notices and rendered pages: the first
  // connection to the event stream announces the first page, the reconnection
  // the second, whose loading the test holds back.
  let current = '/test-render/first';
  let connections = 0;
  await page.route('**/api/events', (route) => {
    connections++;
    const notice = connections === 1 ? current : connections === 2 ? (current = '/test-render/second') : undefined;
    const body = notice ? `retry: 200\n\nevent: render\ndata: {"url":"${notice}"}\n\n` : 'retry: 600000\n\n';
    return route.fulfill({ status: 200, headers: { 'Content-Type': 'text/event-stream' }, body });
  });
  await page.route('**/api/output/current', (route) => route.fulfill({ json: { url: current } }));
  const screen = (text: string) => `<body style="background:#000;color:#fff"><h1>${text}</h1></body>`;
  await page.route('**/test-render/first', (route) => route.fulfill({ contentType: 'text/html', body: screen('First') }));
  let release = () => {};
  const mayLoad = new Promise<void>((done) => (release = done));
  let requested = () => {};
  const secondRequested = new Promise<void>((done) => (requested = done));
  await page.route('**/test-render/second', async (route) => {
    requested();
    await mayLoad;
    await route.fulfill({ contentType: 'text/html', body: screen('Second') });
  });

  await page.goto('/output');
  const shown = page.locator('iframe.shown');
  await expect(shown.contentFrame().getByRole('heading')).toHaveText('First');

  await secondRequested;
  await expect(shown).toHaveCount(1);
  await expect(shown.contentFrame().getByRole('heading')).toHaveText('First');

  release();
  await expect(shown.contentFrame().getByRole('heading')).toHaveText('Second');
  await expect(shown).toHaveCount(1);
});
