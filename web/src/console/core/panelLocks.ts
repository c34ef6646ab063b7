// The password guard of the Manager and System Setup panels on the page:
// opening one asks "Enter Password" first (on a fresh install, the two
// passwords are set before that); the console grants this browser
// the panel's right when the password is accepted, and every call of the
// panel needs it. Leaving the panel gives the right up again, so the next
// opening asks again.
import { ApiError } from '../../api/client';
import { core, type PromptPurpose, type Right } from '../../api/core';
import { askPassword, showMessage } from '../dialogs/dialogs';
import { engineState } from './engineState';
import { askFirstPasswords } from './firstPasswordsDialog';
import { texts } from './passwordTexts';
import { currentPanel, setPanelOpener, showPanel } from '../panelState';
import type { PanelName } from '../panels/panelName';

async function check(purpose: PromptPurpose, password: string): Promise<boolean> {
  try {
    await core.unlock(purpose, password);
    return true;
  } catch (error) {
    if (error instanceof ApiError && error.status === 403) return false;
    await showMessage(error instanceof Error ? error.message : String(error), 'error');
    return false;
  }
}

// A fresh install has no passwords to type: both are set first.
async function passwordsReady(): Promise<boolean> {
  let state;
  try {
    state = await core.firstPasswords();
  } catch (error) {
    await showMessage(error instanceof Error ? error.message : String(error), 'error');
    return false;
  }
  if (!state.needed) return true;
  if (!state.allowed) {
    await showMessage(texts.firstPasswords.onThisPc, 'warning');
    return false;
  }
  return askFirstPasswords();
}

// The panel the last password prompt was for: the user database panel's
// "X" returns there.
let lastPrompt: PanelName | null = null;

/** The "X" of the user database panel: back to the guarded panel it was reached from, else nothing. */
export function leaveUserDatabase(): void {
  if (lastPrompt === 'managers' || lastPrompt === 'system') showPanel(lastPrompt);
}

function guard(panel: PanelName, purpose: PromptPurpose): void {
  setPanelOpener(panel, async () => {
    await core.commitPendingEdits().catch(() => undefined);  // logged by the console
    if (!(await passwordsReady())) return;
    lastPrompt = panel;
    const hint = engineState.value?.labels.demo_passwords;
    if (await askPassword((password) => check(purpose, password), hint)) showPanel(panel);
  });
}

// The rights a panel keeps while it is in front. The user database panel is
// reached from the Manager or the System Setup panel and keeps either.
function kept(panel: PanelName): Right[] {
  if (panel === 'managers') return ['manager'];
  if (panel === 'system') return ['system'];
  if (panel === 'userdata') return ['manager', 'system'];
  return [];
}

let installed = false;

export function installPanelLocks(): void {
  if (installed) return;
  installed = true;
  guard('managers', 'ManagersPanel');
  guard('system', 'SystemPanel');
  let previous = currentPanel.value;
  currentPanel.subscribe((panel) => {
    const before = kept(previous);
    previous = panel;
    const now = kept(panel);
    for (const right of before) if (!now.includes(right)) void core.lock(right).catch(() => undefined);
  });
}
