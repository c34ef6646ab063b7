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

// One question at a time, the next once the operator has answered: many
// pictures at once never stack their dialogs over each other.
const asked = new Set<number>();
let asking = false;
async function askAbout(id: number): Promise<void> {
  asking = true;
  try {
    const view = await confirm(texts.newPicture);
    try {
      await take(photos.answer(id, view));
    } catch {
      return; // another page answered first
    }
    if (view) showPanel('photos');
  } finally {
    asking = false;
    askNext();
  }
}
function askNext(): void {
  const questions = photosState.value?.questions ?? []; // read first: the effect follows the signal
  if (asking) return;
  const next = questions.find((question) => !asked.has(question.id));
  if (!next) return;
  asked.add(next.id);
  void askAbout(next.id);
}
effect(askNext);
