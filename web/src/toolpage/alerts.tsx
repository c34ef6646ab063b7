import { useEffect } from 'preact/hooks';

import { Modal } from '../console/dialogs/Modal';
import { openDialog, showMessage } from '../console/dialogs/dialogs';
import { texts } from '../console/dialogs/texts';
import { ApiError } from '../api/client';
import type { ToolAlert } from '../api/toolAlerts';

// A tool's message boxes: each alert the program raised while the page is
// open is shown once, in order, with the program's own title.
let seen: number | undefined;

function showAlert(alert: ToolAlert): Promise<void> {
  return openDialog<void>((close) => (
    <Modal title={alert.title} role="alertdialog">
      <p class={`message message-${alert.kind}`}>{alert.text}</p>
      <div class="buttons">
        <button type="button" autofocus onClick={() => close()}>
          {texts.ok}
        </button>
      </div>
    </Modal>
  ));
}

/** Shows the alerts newer than those seen; the first call only takes note. */
export function showNewAlerts(alerts: ToolAlert[]): void {
  const newest = alerts.length ? alerts[alerts.length - 1].id : 0;
  if (seen === undefined) {
    seen = newest;
    return;
  }
  for (const alert of alerts) {
    if (alert.id > seen) void showAlert(alert);
  }
  seen = Math.max(seen, newest);
}

/** Runs an action; a refusal from the program is shown in a message box. */
export async function act(action: () => Promise<unknown>): Promise<boolean> {
  try {
    await action();
    return true;
  } catch (error) {
    await showMessage(error instanceof ApiError ? error.message : String(error), 'information');
    return false;
  }
}

/** Keeps the page's title and message boxes up with the tool's state. */
export function useToolWindow(current: { title: string; alerts: ToolAlert[] } | undefined): void {
  useEffect(() => {
    if (!current) return;
    document.title = current.title;
    showNewAlerts(current.alerts);
  }, [current]);
}
