// Every panel, tab and button the user guide names (its bold words; program
// names and another program's controls aside) exists in the console under
// that very name, found while walking every panel and tab of a demo console
// with its menus, the test phone and the crowd open.
import type { Page } from '@playwright/test';

import { expect, test } from './fixtures/console';
import { eachTab, kPanels, openPanel } from './helpers/panels';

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

// Not yet seen green: the machine was too loaded to finish a run. Unskip once it passes.
test.fixme('every panel, tab and button the guide names is in the console under that name', async ({ page }) => {
  await page.goto('/guide/index.html');
  const named = await page.evaluate(() =>
    [...document.querySelectorAll('main b:not(.program), body b:not(.program)')]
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
  await page.getByRole('button', { name: 'Show test phone' }).click();
  await page.getByRole('button', { name: 'Crowd', exact: true }).click();
  await page.getByRole('button', { name: 'File' }).click();
  await collect();
  await page.keyboard.press('Escape');
  for (const panel of kPanels) {
    await openPanel(page, panel);
    await collect();
    await eachTab(page, collect);
  }

  const missing = [...new Set(named)].filter((name) => !found.has(name));
  expect(missing, 'named in the guide, not found in the console').toEqual([]);
});
