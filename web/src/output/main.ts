// The output screen: a black, pointer-less page filling the output monitor.
// It shows the page the console renders (templates, vote screens, pictures)
// in two stacked frames: a new page loads in the hidden frame and is shown
// only once loaded, so the screen never goes blank between two pages.
//
// The console sends a "render" notice with {"url": "..."} when the screen
// changes; a notice without a URL (or a reconnection) makes the page ask
// GET /api/output/current.

import { api, setLoginRequiredHandler } from '../api/client';
import { onConnect, subscribe } from '../api/events';
import './output.css';

interface CurrentOutput {
  url: string | null;
}

// Only pages of the console itself may be put on the screen.
export function isConsolePage(url: unknown): url is string {
  return typeof url === 'string' && url.startsWith('/') && !url.startsWith('//') && !url.includes('\\');
}

// The pointer stays hidden over the shown page too.
function hidePointer(frame: HTMLIFrameElement): void {
  try {
    const doc = frame.contentDocument;
    if (!doc?.documentElement) return;
    const style = doc.createElement('style');
    style.textContent = '* { cursor: none !important; }';
    (doc.head ?? doc.documentElement).appendChild(style);
  } catch {
    // Not our document: nothing to do.
  }
}

class StackedFrames {
  private readonly frames: [HTMLIFrameElement, HTMLIFrameElement];
  private front = 0;
  private loading = 0;

  constructor(host: HTMLElement) {
    const make = (name: string) => {
      const frame = document.createElement('iframe');
      frame.name = name;
      frame.className = 'screen-frame';
      frame.setAttribute('scrolling', 'no');
      frame.setAttribute('allow', 'autoplay; fullscreen');
      host.appendChild(frame);
      return frame;
    };
    this.frames = [make('screen-a'), make('screen-b')];
  }

  show(url: string): void {
    const ticket = ++this.loading;
    const back = this.frames[1 - this.front];
    back.onload = () => {
      if (ticket !== this.loading) return;
      back.onload = null;
      hidePointer(back);
      const old = this.frames[this.front];
      back.classList.add('shown');
      old.classList.remove('shown');
      this.front = 1 - this.front;
      // The old page stops playing what it played (sound, video) once hidden.
      old.onload = null;
      old.src = 'about:blank';
    };
    back.src = url;
  }
}

function start(): void {
  setLoginRequiredHandler(() => {});
  const host = document.getElementById('screen') ?? document.body;
  const frames = new StackedFrames(host);
  let shown: string | undefined;

  const showUrl = (url: string | null | undefined) => {
    if (!isConsolePage(url)) return;
    shown = url;
    frames.show(url);
  };
  const showCurrent = () =>
    api.get<CurrentOutput>('/api/output/current').then(
      (current) => {
        if (current.url !== shown) showUrl(current.url);
      },
      () => {},
    );

  subscribe('render', (data) => {
    const url = (data as { url?: unknown } | null)?.url;
    if (isConsolePage(url)) showUrl(url);
    else void showCurrent();
  });
  onConnect(() => void showCurrent());

  // A double click asks the browser for true full screen (it needs a gesture).
  document.addEventListener('dblclick', () => {
    if (!document.fullscreenElement) void document.documentElement.requestFullscreen?.().catch(() => {});
  });
}

start();
