// The "Photos  " tab's state as the console holds it, kept current through
// the "photos" notices, and the new-picture question, which is asked on
// whichever panel is in front.
import { effect, signal } from '@preact/signals';
import { h } from 'preact';

import { onConnect, subscribe } from '../../../api/events';
import { photos, type PhotosState } from '../../../api/photos';
import { Confirm } from '../../dialogs/Confirm';
import { openDialog } from '../../dialogs/dialogs';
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

const pending = (id: number) => (photosState.value?.questions ?? []).some((question) => question.id === id);

// The question about one picture; null when another page answers it first,
// which takes it down here too.
async function ask(id: number): Promise<boolean | null> {
  let close: (answer: boolean | null) => void = () => {};
  const answer = openDialog<boolean | null>((done) => {
    close = done;
    return h(Confirm, { text: texts.newPicture, onAnswer: done });
  });
  const stop = effect(() => {
    if (!pending(id)) close(null);
  });
  try {
    return await answer;
  } finally {
    stop();
  }
}

// One question at a time, the next once the operator has answered: many
// pictures at once never stack their dialogs over each other.
const asked = new Set<number>();
let asking = false;
async function askAbout(id: number): Promise<void> {
  asking = true;
  try {
    const view = await ask(id);
    if (view === null) return;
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
