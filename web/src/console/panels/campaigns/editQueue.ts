// The edits an editor sends while the operator types: each goes to the
// console in turn, so a later keystroke never lands before an earlier one,
// and "Save" (or leaving the panel) waits for all of them first. A refused
// edit is shown in a message box.
import { showMessage } from '../../dialogs/dialogs';

export interface EditQueue {
  send(call: () => Promise<unknown>): void;
  /** Resolves once every edit sent so far has been answered. */
  settled(): Promise<void>;
}

export function editQueue(): EditQueue {
  let chain: Promise<void> = Promise.resolve();
  return {
    send(call) {
      chain = chain.then(
        () => call().then(() => undefined),
      ).catch((error: unknown) => showMessage(error instanceof Error ? error.message : String(error), 'error'));
    },
    settled: () => chain,
  };
}
