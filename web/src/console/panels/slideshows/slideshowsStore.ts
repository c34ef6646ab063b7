// What the Slideshow Creator and Scheduler tabs show, kept up to date from
// the console's "slideshows" notices, and the creator's editor: the
// slideshow being edited stays the page's own until Save, and is replaced
// whenever the console puts another slideshow into it (opened, saved,
// deleted, or switched in by the schedule).
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { slideshows, type SlideShowDraft, type SlideshowsState } from '../../../api/slideshows';
import { templates } from '../../../api/output';
import { runAction } from '../../dialogs/runAction';

export const slideshowsState = signal<SlideshowsState | null>(null);
export const draft = signal<SlideShowDraft | null>(null);
export const slideTemplates = signal<string[]>([]);
/** "BluffEnabled": the library's file picker offers BluffTitler shows too. */
export const bluffEnabled = signal(false);
let editorSeen = '';

export function takeState(state: SlideshowsState): void {
  slideshowsState.value = state;
  const editor = JSON.stringify(state.editor);
  if (editor !== editorSeen) {
    editorSeen = editor;
    draft.value = { ...state.editor, slides: [...state.editor.slides] };
  }
}

export async function loadSlideshows(): Promise<void> {
  try {
    takeState(await slideshows.state());
  } catch {
    // The console is gone or restarting: the next connection reloads.
  }
}

async function loadTemplates(): Promise<void> {
  try {
    const answer = await templates();
    slideTemplates.value = answer.lists.SlideShowTemplatesCombo;
    bluffEnabled.value = answer.bluff_enabled;
  } catch {
    // As above.
  }
}

/** Runs a call that answers the new state; a refusal is shown. True when it went through. */
export function runSlideshowAction(call: () => Promise<SlideshowsState>): Promise<boolean> {
  return runAction(async () => takeState(await call()));
}

let followers = 0;
let stopFollowing: () => void = () => {};

/** Loads both tabs' state and follows it until the returned stop is called (shared by both tabs). */
export function followSlideshows(): () => void {
  if (followers++ === 0) {
    const reload = () => {
      void loadSlideshows();
      void loadTemplates();
    };
    const stops = [
      subscribe('slideshows', () => void loadSlideshows()),
      subscribe('locks', () => void loadSlideshows()),
      subscribe('templates', () => void loadTemplates()),
      onConnect(reload),
    ];
    reload();
    stopFollowing = () => stops.forEach((stop) => stop());
  }
  return () => {
    if (--followers === 0) stopFollowing();
  };
}
