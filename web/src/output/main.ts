// The output screen: a black, pointer-less page filling the output monitor
// (or a TV, a kiosk browser; any number of them). Until the console's first
// output tick (or a timed screen before it) it shows the splash picture (or,
// without one, the start page); then the page the console renders
// (templates, vote screens, pictures, quick screens) in two stacked frames: a
// new page loads in the hidden frame and is shown only once loaded, so the
// screen never goes blank between two pages. While the show player has the
// screen the page stays black.
//
// Every screen switches at the moment the console names (show_at, on its
// clock), so screens that load at different speeds change together. A
// screen that loses the console keeps what it shows, says nothing, and
// finds the console again by itself; it remembers the last state so a
// reload meanwhile shows it again (with the service worker, where the
// browser allows one, serving the page and its pictures).
//
// The console sends a "render" notice with the screen's state when it
// changes; a notice without one (or a reconnection) makes the page ask
// GET /api/output/current. The screen reports what it shows at each change
// and every ten seconds, so the console can list its screens.

import { setLoginRequiredHandler } from '../api/client';
import { onConnect, subscribe } from '../api/events';
import { currentOutput, isConsolePage, reportScreen, type OutputState, type ScreenShows } from '../api/output';
import { fitFrame, fittedSize, type PageSize } from './fitToScreen';
import { lastRoundTrip, localTimeOf, measureClockOffset, noteRoundTrip, refineClockOffset } from './screenClock';
import { screenId } from './screenIdentity';
import { keepForOffline, registerScreenWorker } from './screenWorker';
import { VideoWindow } from './videoWindow';
import '../fonts/emoji.css';
import './output.css';

const kReportEvery = 10_000;
// Named for screen readers and the axe scan: the page the screen shows.
const kFrameTitle = 'Output screen';
// The console's lead is a few of the slowest screen's round trips, a second
// at most; a screen never waits much longer than that, whatever its clock says.
const kLongestWait = 2_000;
const kStateKey = 'zeb-output-state';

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

// The files a shown page loaded, for the offline copy.
function filesOf(frame: HTMLIFrameElement): string[] {
  try {
    const entries = frame.contentWindow?.performance.getEntriesByType('resource') ?? [];
    return entries.map((entry) => entry.name).filter((name) => name.startsWith(location.origin));
  } catch {
    return [];
  }
}

// A frame that could not reach the console holds the browser's error page,
// which a screen never shows.
function holdsConsolePage(frame: HTMLIFrameElement): boolean {
  try {
    const address = frame.contentDocument?.URL;
    return !!address && new URL(address).origin === location.origin;
  } catch {
    return false;
  }
}

function delayUntil(showAt: number | undefined): number {
  if (showAt === undefined) return 0;
  return Math.min(Math.max(localTimeOf(showAt) - Date.now(), 0), kLongestWait);
}

// When a switch's page was asked for and had loaded, and when the console
// wanted it shown (performance.now() scale; due null without show_at): the
// detail of the page's mark "zeb-screen-shown", which tells a late load from
// a late switch.
interface SwitchTimes {
  asked: number;
  loaded: number;
  due: number | null;
}

class StackedFrames {
  private readonly frames: [HTMLIFrameElement, HTMLIFrameElement];
  private front = 0;
  private loading = 0;
  private waiting: ReturnType<typeof setTimeout> | undefined;
  /** How long the last new page took to load out of sight (ms), null before the first. */
  lastLoad: number | null = null;

  constructor(host: HTMLElement) {
    const make = (name: string) => {
      const frame = document.createElement('iframe');
      frame.name = name;
      frame.className = 'screen-frame';
      frame.title = kFrameTitle;
      frame.setAttribute('scrolling', 'no');
      frame.setAttribute('allow', 'autoplay; fullscreen');
      host.appendChild(frame);
      return frame;
    };
    this.frames = [make('screen-a'), make('screen-b')];
    window.addEventListener('resize', () => this.frames.forEach((frame) => fitFrame(frame, fittedSize(frame))));
  }

  /** Loads url out of sight and shows it at showAt (the console's clock), or once loaded when later. */
  show(
    url: string,
    size: PageSize | null,
    showAt: number | undefined,
    onShown: (frame: HTMLIFrameElement) => void,
    onFailed: () => void,
  ): void {
    const ticket = ++this.loading;
    clearTimeout(this.waiting);
    const back = this.frames[1 - this.front];
    fitFrame(back, size);
    const started = performance.now();
    const due = showAt === undefined ? null : localTimeOf(showAt) - performance.timeOrigin;
    back.onload = () => {
      if (ticket !== this.loading) return;
      back.onload = null;
      this.lastLoad = Math.round(performance.now() - started);
      if (!holdsConsolePage(back)) {
        onFailed();
        return;
      }
      hidePointer(back);
      const loaded = performance.now();
      this.waiting = setTimeout(() => {
        if (ticket === this.loading) this.swap(back, url, onShown, { asked: started, loaded, due });
      }, delayUntil(showAt));
    };
    back.src = url;
  }

  private swap(
    back: HTMLIFrameElement,
    url: string,
    onShown: (frame: HTMLIFrameElement) => void,
    times: SwitchTimes,
  ): void {
    const old = this.frames[this.front];
    back.classList.add('shown');
    old.classList.remove('shown');
    this.front = 1 - this.front;
    performance.mark('zeb-screen-shown', { detail: { url, ...times } });
    // The old page stops playing what it played (sound, video) once hidden.
    old.onload = null;
    old.src = 'about:blank';
    onShown(back);
  }

  /** A new size (or none) for the page shown now: "Fit template to screen" changed. */
  refit(size: PageSize | null): void {
    fitFrame(this.frames[this.front], size);
  }

  /** Black: nothing shown, nothing playing. */
  clear(): void {
    ++this.loading;
    clearTimeout(this.waiting);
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

function keptState(): OutputState | null {
  try {
    const data: unknown = JSON.parse(localStorage.getItem(kStateKey) ?? 'null');
    return isOutputState(data) ? data : null;
  } catch {
    return null;
  }
}

// What the screen shows now (not what it is still loading), for a reload
// while the console is away.
function keepState(state: OutputState): void {
  try {
    localStorage.setItem(kStateKey, JSON.stringify({ ...state, show_at: undefined }));
  } catch {
    // No storage: a reload while the console is away shows black.
  }
}

function start(): void {
  setLoginRequiredHandler(() => {});
  const host = document.getElementById('screen') ?? document.body;
  const splash = new Splash(host);
  const frames = new StackedFrames(host);
  const id = screenId();
  new VideoWindow(host, id).start();
  let shown: string | null = null;
  let showing: { shows: ScreenShows; url: string | null } = { shows: 'dark', url: null };

  // Each report times its own round trip, for the next one to tell.
  const report = () => {
    const sent = performance.now();
    reportScreen(id, showing.shows, showing.url, { roundTrip: lastRoundTrip(), pageLoad: frames.lastLoad }).then(
      () => noteRoundTrip(Math.round(performance.now() - sent)),
      () => {},
    );
  };
  const nowShowing = (shows: ScreenShows, url: string | null) => {
    if (showing.shows === shows && showing.url === url) return;
    showing = { shows, url };
    report();
  };

  const showPage = (state: OutputState, url: string, kind: ScreenShows, keepSplashUntilLoaded: boolean, fresh: boolean) => {
    const size = kind === 'page' && state.fit && state.size ? state.size : null;
    if (url === shown && !fresh) {
      frames.refit(size);
      keepState(state);
      return;
    }
    shown = url;
    if (!keepSplashUntilLoaded) splash.hide();
    frames.show(
      url,
      size,
      state.show_at,
      (frame) => {
        splash.hide();
        nowShowing(kind, url);
        keepState(state);
        keepForOffline(url, filesOf(frame));
      },
      // The page stays as it was; the next state (or reconnection) tries again.
      () => {
        if (shown === url) shown = null;
      },
    );
  };

  const dark = (state: OutputState) => {
    shown = null;
    splash.hide();
    frames.clear();
    nowShowing('dark', null);
    keepState(state);
  };

  // fresh: the page may have changed under the same address (a console
  // started again counts its pages anew), so it is loaded again.
  const apply = (state: OutputState, fresh = false) => {
    document.body.dataset.panel = state.panel;
    document.body.dataset.output = state.output_on === false ? 'off' : 'on';
    if (state.output_on === false) {
      dark(state);
    } else if (isConsolePage(state.url)) {
      showPage(state, state.url, 'page', true, fresh);
    } else if (state.panel === 'bluff' && state.shown) {
      dark(state);
    } else if (!state.shown && isConsolePage(state.splash)) {
      // A console started again shows its splash; its pages count anew.
      shown = null;
      frames.clear();
      splash.show(state.splash);
      nowShowing('splash', null);
      keepState(state);
    } else if (!state.shown && isConsolePage(state.start)) {
      showPage(state, state.start, 'start', false, fresh);
    }
  };
  // Whether what is shown may be older than the console's page of the same address.
  let mayBeStale = false;
  // A reconnection's reload still owed when a newer state overtook its answer.
  let freshOwed = false;
  // States come by two roads (the notices and GET current), which the browser
  // may hand over out of order: each is numbered when it is asked for or
  // arrives, and one numbered before the last applied is older and dropped.
  let asked = 0;
  let applied = 0;
  const take = (ticket: number, state: OutputState, fresh: boolean) => {
    document.body.dataset.states = String(Number(document.body.dataset.states ?? 0) + 1);
    if (ticket < applied) {
      freshOwed ||= fresh;
      return;
    }
    applied = ticket;
    apply(state, fresh || freshOwed);
    freshOwed = false;
  };
  const showCurrent = (fresh = false) => {
    const ticket = ++asked;
    return currentOutput().then(
      (state) => take(ticket, state, fresh),
      () => {
        // The console is away: what this screen showed last, as it was.
        const kept = keptState();
        if (kept && shown === null) {
          apply(kept);
          mayBeStale = true;
        }
      },
    );
  };

  subscribe('render', (data) => {
    if (isOutputState(data)) take(++asked, data, false);
    else void showCurrent();
  });
  let connected = false;
  onConnect(() => {
    const fresh = connected || mayBeStale;
    connected = true;
    mayBeStale = false;
    void showCurrent(fresh);
    // After the clock's round trips, so the first report carries one.
    void measureClockOffset().then(report);
  });
  void showCurrent();
  setInterval(() => {
    report();
    void refineClockOffset();
  }, kReportEvery);
  registerScreenWorker();

  // A double click asks the browser for true full screen (it needs a gesture).
  document.addEventListener('dblclick', () => {
    if (!document.fullscreenElement) void document.documentElement.requestFullscreen?.().catch(() => {});
  });
}

start();
