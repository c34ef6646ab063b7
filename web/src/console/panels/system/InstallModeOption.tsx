import { useComputed } from '@preact/signals';

import { core } from '../../../api/core';
import { engineState, refreshEngineState } from '../../core/engineState';
import { texts } from '../../core/passwordTexts';
import { confirm, showMessage } from '../../dialogs/dialogs';

// "Enable install mode": switching it on asks first. The flag is stored;
// this platform has no desktop lock, so the page's own lock is the blocked
// context menu outside the user database panel.
export function InstallModeOption() {
  const on = useComputed(() => engineState.value?.panels.install_mode ?? false);
  const change = async (event: Event) => {
    const box = event.currentTarget as HTMLInputElement;
    const wanted = box.checked;
    box.checked = on.value; // the console's answer decides
    if (wanted && !(await confirm(texts.installModeQuestion))) return;
    try {
      await core.setInstallMode(wanted);
    } catch (error) {
      await showMessage(error instanceof Error ? error.message : String(error), 'error');
    }
    await refreshEngineState();
  };
  return (
    <label class="option">
      <input type="checkbox" checked={on.value} onChange={(event) => void change(event)} />
      {texts.installMode}
    </label>
  );
}
