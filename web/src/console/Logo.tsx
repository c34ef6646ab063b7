import { effect, signal } from '@preact/signals';

import { core } from '../api/core';
import { perform } from './actions';
import { photosState } from './panels/photos/photosStore';
import { texts as photoTexts } from './panels/photos/texts';
import { currentPanel, openPanel } from './panelState';
import { texts } from './texts';

// The logo in the toolbar's right corner, shown once the "Photos and
// Slideshows" panel has been opened: a double-click resets the console's
// timers (the console then says "Timers Reset").
const photosOpened = signal(false);
effect(() => {
  if (currentPanel.value === 'photos') photosOpened.value = true;
});

export function Logo() {
  // A picture came in: the new-photo icon stands in the logo's place until the panel opens.
  if (photosState.value?.new_photo)
    return (
      <button type="button" class="new-photo" title={photoTexts.newPhotoIcon} onClick={() => void openPanel('photos')}>
        {photoTexts.newPhotoIcon}
      </button>
    );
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
