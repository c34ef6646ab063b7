// Captions of the status line's output and queue parts.
export const statusTexts = {
  outputOff: 'Output off',
  outputOn: (what: string) => `Output on: ${what}`,
  startScreen: 'start screen',
  showPlayer: 'BluffTitler',
  queues: (awaiting: number, stack: number) => `Awaiting ${awaiting} · Stack ${stack}`,
  stackEmpty: 'Stack empty',
  rotationStopped: 'rotation stopped',
  newestAt: (time: string, minutes: number) =>
    minutes < 1 ? `newest on screen by ${time}` : `newest on screen by ${time} (in ${minutes} min)`,
};

/** "800x600/Blue Whirl" from "/render/800x600/Blue%20Whirl/output.zeb?v=3". */
export function shownTemplate(url: string): string {
  const path = url.replace(/^\/render\//, '').replace(/\?.*$/, '');
  const folder = path.slice(0, Math.max(path.lastIndexOf('/'), 0));
  try {
    return decodeURIComponent(folder || path);
  } catch {
    return folder || path;
  }
}

/**
 * When the newest stack message reaches the screen: the next tick shows the
 * oldest, each further tick one more. null while the rotation is stopped.
 */
export function newestOnScreenAt(now: number, stack: number, intervalMs: number, nextMs: number | null): number | null {
  if (stack <= 0 || nextMs === null || intervalMs <= 0) return null;
  return now + nextMs + (stack - 1) * intervalMs;
}

export const previewTexts = {
  label: 'Live preview of the output screen',
  open: 'Open the output screen',
};
