import { effect, signal } from '@preact/signals';

import { core } from '../api/core';
import { perform } from './actions';
import { currentPanel } from './panelState';
import { texts } from './texts';

// The logo in the toolbar's right corner, shown once the "Photos and
// Slideshows" panel has been opened: a double-click resets the console's
// timers (the console then says "Timers Reset").
const photosOpened = signal(false);
effect(() => {
  if (currentPanel.value === 'photos') photosOpened.value = true;
});

export function Logo() {
  if (!photosOpened.value) return null;
  return (
    <img
      class="logo"
      src="/favicon.ico"
      alt={texts.logo}
      title={texts.logo}
      onDblClick={() => void perform(async () => void (await core.resetTimers()))}
    />
  );
}
