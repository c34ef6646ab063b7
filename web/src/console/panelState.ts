// Which work panel is in front (ShowPanel), and how a panel is opened from
// the toolbar or the menu: directly, or through an opener that the panel's
// lock registers (the password prompt of the Manager and System Setup panels).
import { signal } from '@preact/signals';

import type { PanelName } from './panels/panelName';

export const currentPanel = signal<PanelName>('messages');

/** Hides the other panels and brings name to the front. */
export function showPanel(name: PanelName): void {
  currentPanel.value = name;
}

type Opener = () => void | Promise<void>;
const openers = new Map<PanelName, Opener>();

/** Makes openPanel(name) run opener (which calls showPanel when allowed). */
export function setPanelOpener(name: PanelName, opener: Opener): void {
  openers.set(name, opener);
}

/** What the toolbar and menu call to open a panel. */
export async function openPanel(name: PanelName): Promise<void> {
  const opener = openers.get(name);
  if (opener) await opener();
  else showPanel(name);
}
