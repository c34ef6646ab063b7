// The video state every video control shows, kept current from the console
// (topic "video"), and the toolbar's "Show Video" command.
import { computed, signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { showVideo, videoState, type VideoState } from '../../../api/video';
import { registerAction } from '../../actions';
import { texts as consoleTexts } from '../../texts';

export const video = signal<VideoState | null>(null);
/** Counts the output page's preview frames (topic "video-frame"). */
export const previewNumber = signal(0);

export function takeState(state: VideoState | undefined): void {
  if (state) video.value = state;
}

let watching = false;

/** Follows the console's video state; every video control calls it when it mounts. */
export function watchVideo(): void {
  if (watching) return;
  watching = true;
  const reload = () => videoState().then(takeState, () => {});
  subscribe('video', () => void reload());
  subscribe('video-frame', (data) => {
    const number = (data as { number?: unknown } | null)?.number;
    if (typeof number === 'number') previewNumber.value = number;
  });
  onConnect(() => void reload());
  void reload();
}

registerAction(
  consoleTexts.menu.showVideo,
  async () => takeState(await showVideo()),
  computed(() => video.value?.show_video_enabled ?? false),
  computed(() => video.value?.show_video_caption ?? consoleTexts.menu.showVideo),
);
