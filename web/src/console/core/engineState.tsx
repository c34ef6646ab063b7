// Keeps the page in step with the console engine: reads GET /api/state at
// start and after every notice of the core's topics (and every reconnection),
// and puts it on the page: title line, toolbar, busy indicator, the engine's
// message boxes, the session and terms dialogs, the start-up splash, the
// tab-title flashing and the install-mode context menu.
import { signal } from '@preact/signals';

import { core, type ConsoleState } from '../../api/core';
import { onConnect, subscribe } from '../../api/events';
import { consoleBusy } from '../dialogs/BusyIndicator';
import { openDialog } from '../dialogs/dialogs';
import { MessageBox } from '../dialogs/MessageBox';
import { consoleClosed, titleLine, toolbarEnabled } from '../consoleState';
import { currentPanel, openPanel } from '../panelState';
import { AboutWindow } from './AboutWindow';
import { SessionDialog } from './SessionDialog';
import { StartupSplash } from './StartupSplash';
import { TermsDialog } from './TermsDialog';
import { updateFlashing } from './tabFlash';

/** The last state read; null before the first answer. */
export const engineState = signal<ConsoleState | null>(null);

const topics = ['ui', 'startup', 'session', 'terms', 'window', 'locks'];

// One read at a time; notices that arrive meanwhile ask for one more.
let reading = false;
let readAgain = false;

export async function refreshEngineState(): Promise<void> {
  if (reading) {
    readAgain = true;
    return;
  }
  reading = true;
  try {
    do {
      readAgain = false;
      try {
        apply(await core.state());
      } catch {
        // The console is gone or restarting; the event stream reconnects.
      }
    } while (readAgain);
  } finally {
    reading = false;
  }
}

// Dialogs this page shows for the engine, closed again when another page
// answered them first.
const shownMessages = new Map<number, () => void>();
let closeSession: (() => void) | undefined;
let closeTerms: (() => void) | undefined;
let closeSplash: (() => void) | undefined;
let startupPanelOpened = false;

function apply(state: ConsoleState): void {
  engineState.value = state;
  titleLine.value = { text: state.title, visible: state.title_visible };
  toolbarEnabled.value = state.toolbar_enabled;
  consoleBusy.value = state.busy;
  if (state.phase === 'closing' || state.phase === 'closed') {
    consoleClosed.value = true;
    return;
  }
  syncSplash(state);
  syncSession(state);
  syncTerms(state);
  syncMessages(state);
  updateFlashing(state.flashing);
  // The panel start-up asks for opens once its message boxes are answered.
  if (state.startup.panel === 'system' && !startupPanelOpened && state.phase !== 'creating' && !state.messages.length) {
    startupPanelOpened = true;
    void openPanel('system');
  }
}

function syncSplash(state: ConsoleState): void {
  const showing = state.startup.splash || state.phase === 'creating';
  if (showing && !closeSplash) {
    void openDialog<void>((close) => {
      closeSplash = close;
      return <SplashView />;
    });
  } else if (!showing && closeSplash) {
    closeSplash();
    closeSplash = undefined;
  }
}

function SplashView() {
  const state = engineState.value;
  return state ? <StartupSplash startup={state.startup} /> : null;
}

function syncSession(state: ConsoleState): void {
  if (state.session.dialog_open && !closeSession) {
    void openDialog<void>((close) => {
      closeSession = close;
      return (
        <SessionDialog
          session={state.session}
          onClosed={() => {
            closeSession = undefined;
            close();
          }}
        />
      );
    });
  } else if (!state.session.dialog_open && closeSession) {
    const close = closeSession;
    closeSession = undefined;
    close();
  }
}

function syncTerms(state: ConsoleState): void {
  if (state.terms.open && !closeTerms) {
    void openDialog<void>((close) => {
      closeTerms = close;
      const done = () => {
        closeTerms = undefined;
        close();
      };
      return (
        <TermsDialog
          text={state.terms.text}
          onAgreed={done}
          onDisagreed={() => {
            done();
            consoleClosed.value = true;
          }}
        />
      );
    });
  } else if (!state.terms.open && closeTerms) {
    const close = closeTerms;
    closeTerms = undefined;
    close();
  }
}

function syncMessages(state: ConsoleState): void {
  const pending = new Set(state.messages.map((message) => message.id));
  for (const [id, close] of shownMessages) {
    if (!pending.has(id)) {
      shownMessages.delete(id);
      close();
    }
  }
  for (const message of state.messages) {
    if (shownMessages.has(message.id)) continue;
    void openDialog<void>((close) => {
      shownMessages.set(message.id, close);
      const ok = () => {
        shownMessages.delete(message.id);
        close();
        void core.acknowledge(message.id).catch(() => undefined);
      };
      return <MessageBox text={message.text} kind={message.kind} onOk={ok} />;
    });
  }
}

/** The about window, opened by the "ZEB Variro V4" label. */
export function showAbout(): Promise<void> {
  const version = engineState.value?.labels.version ?? '';
  return openDialog<void>((close) => <AboutWindow version={version} onClose={() => close()} />);
}

// In install mode the right mouse button works only on the user database panel.
function blockContextMenu(event: MouseEvent): void {
  if (engineState.value?.panels.install_mode && currentPanel.value !== 'userdata') event.preventDefault();
}

let started = false;

/** Starts following the engine; the page calls it once. */
export function followEngine(): void {
  if (started) return;
  started = true;
  for (const topic of topics) subscribe(topic, () => void refreshEngineState());
  onConnect(() => void refreshEngineState());
  document.addEventListener('contextmenu', blockContextMenu);
  void refreshEngineState();
}
