// The option controls' values, read once the System Setup panel opens and
// replaced by each answer; a change shows the console's message (a restart
// is needed) or the refusal.
import { signal } from '@preact/signals';

import { system, type OptionName, type SetupOptions } from '../../../api/system';
import { showMessage } from '../../dialogs/dialogs';

export const setupOptions = signal<SetupOptions | null>(null);

export async function loadSetupOptions(): Promise<void> {
  try {
    setupOptions.value = await system.options();
  } catch {
    // The panel was locked again meanwhile; the next opening reads again.
  }
}

/** Stores one option; false when the console refused it. */
export async function setOption(option: OptionName, value: string | boolean | number): Promise<boolean> {
  try {
    const answer = await system.setOption(option, value);
    const { message, ...options } = answer;
    setupOptions.value = options;
    if (message) await showMessage(message);
    return true;
  } catch (error) {
    await showMessage(error instanceof Error ? error.message : String(error), 'error');
    await loadSetupOptions();
    return false;
  }
}
