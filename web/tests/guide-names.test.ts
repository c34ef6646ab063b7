// Every panel, tab and button the user guide names (its bold words; program
// names, another program's controls and the controls that only a state shows,
// marked data-when, aside) exists in the console under that very name, found
// while walking every panel and tab of a demo console with its menus, the
// test phone, the crowd and the user database's row menu open.
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { eachTab, kPanels, openPanel } from './helpers/panels';
import { testPhoneSms } from './helpers/testphone';

test.use({ consoleArgs: ['--demo'] });
test.setTimeout(120_000);

// The names of the controls on the page now: captions of buttons, tabs, menu
// items, labels, legends and column headers, and their accessible labels,
// without a tab's count.
function controlNames(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const names: string[] = [];
    const add = (text: string | null | undefined) => {
      const name = (text ?? '').replace(/\s+/g, ' ').trim().replace(/\s*\(\d+\)$/, '').replace(/:$/, '');
      if (name) names.push(name);
    };
    const controls = 'button, [role="tab"], [role="menuitem"], label, legend, th, [role="columnheader"], summary, option';
    for (const element of document.querySelectorAll(controls)) {
      add(element.textContent);
      // A label's own words, before the control inside it.
      if (element.matches('label')) add(element.firstChild?.textContent);
    }
    for (const element of document.querySelectorAll('[aria-label]')) add(element.getAttribute('aria-label'));
    return names;
  });
}

test('every panel, tab and button the guide names is in the console under that name', async ({ page, baseURL }) => {
  await page.goto('/guide/index.html');
  const named = await page.evaluate(() =>
    [...document.querySelectorAll('main b:not(.program):not([data-when]), body b:not(.program):not([data-when])')]
      .filter((b) => !b.closest('#tools, [data-program]'))
      .map((b) => b.textContent!.replace(/\s+/g, ' ').trim()),
  );
  expect(named.length).toBeGreaterThan(20);

  const found = new Set<string>();
  const collect = async () => (await controlNames(page)).forEach((name) => found.add(name));
  await page.goto('/');
  await expect(page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: 'Voting' })).toBeEnabled({
    timeout: 30_000,
  });
  await collect();
  await page.getByRole('button', { name: 'Show test phone' }).click();
  await page.getByRole('button', { name: 'Crowd', exact: true }).click();
  await page.getByRole('button', { name: 'File' }).click();
  await collect();
  await page.keyboard.press('Escape');
  // A guest for the user database's rows, and the Manager's own tab of it.
  await testPhoneSms(page.request, baseURL!, '+447700900555', 'hello from the bar');
  // The demo home's passwords, as its password box names them.
  const password = (panel: string) => (panel === 'Manager' ? 'demo-manager' : 'demo-system');
  await openPanel(page, 'System Setup', password('System Setup'));
  await page.getByLabel('Enable Manager Acess to Database').check();
  for (const panel of kPanels) {
    await openPanel(page, panel, password(panel));
    await collect();
    await eachTab(page, collect);
  }
  await page.getByRole('tab', { name: 'Setup and Options' }).click();
  await page.getByRole('button', { name: 'Edit User Database' }).click();
  await collect();
  await page.getByRole('button', { name: 'Row actions' }).first().click();
  await collect();
  await page.keyboard.press('Escape');

  const missing = [...new Set(named)].filter((name) => !found.has(name));
  expect(missing, 'named in the guide, not found in the console').toEqual([]);
});
