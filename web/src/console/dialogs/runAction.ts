import { ApiError } from '../../api/client';
import { showMessage, withBusy } from './dialogs';

// Runs an operator action; the console's refusal ("You must select a
// message first", ...) or any failure is shown in a message box.
export async function runAction(work: () => Promise<unknown>): Promise<boolean> {
  try {
    await withBusy(work());
    return true;
  } catch (error) {
    const text = error instanceof Error ? error.message : String(error);
    const kind = error instanceof ApiError && error.status < 500 ? 'information' : 'error';
    await showMessage(text, kind);
    return false;
  }
}
