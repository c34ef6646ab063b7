// The web counterpart of the flashing taskbar button: while the engine says
// the console should draw attention (something arrived and no console page
// is visible), a hidden page alternates its tab title. The page reports its
// visibility, and repeats a visible report while it stays visible.
import { core } from '../../api/core';
import { texts } from './texts';

const kFlashMs = 500;
const kVisibleRepeatMs = 10_000;

let flashing = false;
let timer: ReturnType<typeof setInterval> | undefined;
let originalTitle = '';

function stopFlash(): void {
  if (timer === undefined) return;
  clearInterval(timer);
  timer = undefined;
  document.title = originalTitle;
}

function startFlash(): void {
  if (timer !== undefined) return;
  originalTitle = document.title;
  let lit = false;
  timer = setInterval(() => {
    lit = !lit;
    document.title = lit ? texts.attention : originalTitle;
  }, kFlashMs);
}

function apply(): void {
  if (flashing && document.visibilityState === 'hidden') startFlash();
  else stopFlash();
}

/** The engine's flashing flag from its state. */
export function updateFlashing(on: boolean): void {
  flashing = on;
  apply();
}

function report(): void {
  const visible = document.visibilityState === 'visible';
  void core
    .reportVisibility(visible)
    .then((answer) => updateFlashing(answer.flashing))
    .catch(() => undefined);
  apply();
}

let reporting = false;

/** Starts reporting this page's visibility; the page calls it once. */
export function reportVisibility(): void {
  if (reporting) return;
  reporting = true;
  document.addEventListener('visibilitychange', report);
  setInterval(() => {
    if (document.visibilityState === 'visible') report();
  }, kVisibleRepeatMs);
  report();
}
