// The "Photos  " tab's state as the console holds it, kept current through
// the "photos" notices, and the new-picture question, which is asked on
// whichever panel is in front.
import { effect, signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { photos, type PhotosState } from '../../../api/photos';
import { confirm } from '../../dialogs/dialogs';
import { showPanel } from '../../panelState';
import { texts } from './texts';

export const photosState = signal<PhotosState | null>(null);

export async function reloadPhotos(): Promise<void> {
  try {
    photosState.value = await photos.state();
  } catch {
    // the next notice or reconnection reloads
  }
}

/** Takes the answer of a call that returns the tab's state. */
export async function take(call: Promise<PhotosState>): Promise<void> {
  photosState.value = await call;
}

let started = false;
export function startPhotoUpdates(): void {
  if (started) return;
  started = true;
  subscribe('photos', () => void reloadPhotos());
  onConnect(() => void reloadPhotos());
}

const asked = new Set<number>();
async function askAbout(id: number): Promise<void> {
  const view = await confirm(texts.newPicture);
  try {
    await take(photos.answer(id, view));
  } catch {
    return;  // another page answered first
  }
  if (view) showPanel('photos');
}
effect(() => {
  for (const question of photosState.value?.questions ?? []) {
    if (asked.has(question.id)) continue;
    asked.add(question.id);
    void askAbout(question.id);
  }
});
