// The output screen: a black, pointer-less page filling the output monitor.
// Until the console's first output tick it shows the splash picture (or,
// without one, the start page); then the page the console renders
// (templates, vote screens, pictures, quick screens) in two stacked frames:
// a new page loads in the hidden frame and is shown only once loaded, so the
// screen never goes blank between two pages. While the show player has the
// screen the page stays black.
//
// The console sends a "render" notice with the screen's state when it
// changes; a notice without one (or a reconnection) makes the page ask
// GET /api/output/current.

import { setLoginRequiredHandler } from '../api/client';
import { onConnect, subscribe } from '../api/events';
import { currentOutput, type OutputState } from '../api/output';
import { VideoWindow } from './videoWindow';
import './output.css';

// Only pages of the console itself may be put on the screen.
export function isConsolePage(url: unknown): url is string {
  return typeof url === 'string' && url.startsWith('/') && !url.startsWith('//') && !url.includes('\\');
}

function isOutputState(data: unknown): data is OutputState {
  return !!data && typeof data === 'object' && typeof (data as OutputState).version === 'number';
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

  show(url: string, onShown?: () => void): void {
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
      onShown?.();
    };
    back.src = url;
  }

  /** Black: nothing shown, nothing playing. */
  clear(): void {
    ++this.loading;
    for (const frame of this.frames) {
      frame.onload = null;
      frame.classList.remove('shown');
      frame.src = 'about:blank';
    }
  }
}

class Splash {
  private readonly picture: HTMLImageElement;

  constructor(host: HTMLElement) {
    this.picture = document.createElement('img');
    this.picture.className = 'splash';
    this.picture.alt = '';
    this.picture.hidden = true;
    host.appendChild(this.picture);
  }

  show(url: string): void {
    if (this.picture.getAttribute('src') !== url) this.picture.src = url;
    this.picture.hidden = false;
  }

  hide(): void {
    this.picture.hidden = true;
  }
}

function start(): void {
  setLoginRequiredHandler(() => {});
  const host = document.getElementById('screen') ?? document.body;
  const splash = new Splash(host);
  const frames = new StackedFrames(host);
  new VideoWindow(host).start();
  let shown: string | null = null;

  const showPage = (url: string, keepSplashUntilLoaded: boolean) => {
    if (url === shown) return;
    shown = url;
    if (!keepSplashUntilLoaded) splash.hide();
    frames.show(url, () => splash.hide());
  };

  const apply = (state: OutputState) => {
    document.body.dataset.panel = state.panel;
    document.body.dataset.output = state.output_on === false ? 'off' : 'on';
    if (state.output_on === false) {
      shown = null;
      splash.hide();
      frames.clear();
    } else if (isConsolePage(state.url)) {
      showPage(state.url, true);
    } else if (state.panel === 'bluff' && state.shown) {
      shown = null;
      splash.hide();
      frames.clear();
    } else if (!state.shown && isConsolePage(state.splash)) {
      splash.show(state.splash);
    } else if (!state.shown && isConsolePage(state.start)) {
      showPage(state.start, false);
    }
  };
  const showCurrent = () => currentOutput().then(apply, () => {});

  subscribe('render', (data) => {
    if (isOutputState(data)) apply(data);
    else void showCurrent();
  });
  onConnect(() => void showCurrent());

  // A double click asks the browser for true full screen (it needs a gesture).
  document.addEventListener('dblclick', () => {
    if (!document.fullscreenElement) void document.documentElement.requestFullscreen?.().catch(() => {});
  });
}

start();
