// The commands of the toolbar and the File menu that are not panel switches,
// by caption ("Show Messages", "Show Voting", "Exit", ...). The subsystem
// that owns a command registers it; a menu entry without one is disabled.
import { signal } from '@preact/signals';

import { exitProgram } from '../api/client';
import { consoleClosed } from './consoleState';
import { showMessage } from './dialogs/dialogs';
import { texts } from './texts';

export type Action = () => void | Promise<void>;

const registered = signal<ReadonlyMap<string, Action>>(new Map());

export function registerAction(caption: string, action: Action): void {
  const next = new Map(registered.value);
  next.set(caption, action);
  registered.value = next;
}

export function actionFor(caption: string): Action | undefined {
  return registered.value.get(caption);
}

/** Runs a command; a failure is shown in a message box. */
export async function perform(action: Action): Promise<void> {
  try {
    await action();
  } catch (error) {
    await showMessage(error instanceof Error ? error.message : String(error), 'error');
  }
}

// "Exit": the console saves what is pending and closes.
registerAction(texts.menu.exit, async () => {
  await exitProgram();
  consoleClosed.value = true;
});
