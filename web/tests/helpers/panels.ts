// Walking the console as an operator does: a panel opened from the toolbar
// (its password typed when it asks), and every tab of the panel in front,
// the tabs those open included.
import { expect, type Page } from '@playwright/test';

export const kPanels = ['Messages', 'Photos and Slideshows', 'Voting', 'Video Source Setup', 'Manager', 'System Setup'];

// The panels that ask for their password at every opening.
const kGuarded = ['Manager', 'System Setup'];

export async function openPanel(page: Page, caption: string, password = 'KV7Lantro'): Promise<void> {
  await page.getByRole('navigation', { name: 'Panels' }).getByRole('button', { name: caption, exact: true }).click();
  if (!kGuarded.includes(caption)) return;
  // Wait for the prompt: it comes once the console has answered, not with the click.
  const prompt = page.getByRole('dialog', { name: 'Enter Password' });
  await prompt.getByLabel('Enter Password').fill(password);
  await prompt.getByRole('button', { name: 'OK' }).click();
  await expect(prompt).toBeHidden();
}

/** Selects each tab of the panel in front once, by its caption without its count, and calls visit there. */
export async function eachTab(page: Page, visit: (tab: string) => Promise<void>): Promise<void> {
  const seen = new Set<string>();
  for (;;) {
    const tabs = page.locator('section.panel:not([hidden]) [role="tab"]:visible');
    const names = (await tabs.allTextContents()).map((name) => name.trim().replace(/\s*\(\d+\)$/, ''));
    const next = names.findIndex((name) => !seen.has(name));
    if (next < 0) return;
    seen.add(names[next]);
    await tabs.nth(next).click();
    await expect(tabs.nth(next)).toHaveAttribute('aria-selected', 'true');
    await visit(names[next]);
  }
}
