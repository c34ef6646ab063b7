import { useEffect, useRef } from 'preact/hooks';

import { consoleClosed } from './consoleState';
import { CrowdBox } from './crowd/CrowdBox';
import { BusyIndicator } from './dialogs/BusyIndicator';
import { DialogHost } from './dialogs/DialogHost';
import { pairedDevice } from './pairedDevice';
import { currentPanel } from './panelState';
import { MessagesPanel } from './panels/hosts/MessagesPanel';
import { panels } from './panels/registry';
import { QuickImagePanel } from './panels/quickimages/QuickImagePanel';
import { runStartup } from './startup';
import { StatusLine } from './StatusLine';
import { texts } from './texts';
import { TestPhoneBox } from './TestPhoneBox';
import { TitleLine } from './TitleLine';
import { Toolbar } from './Toolbar';
import { useF1Help } from './userGuide';

// The console window: toolbar, title line, the status line, the work panels (one shown at a
// time, the others kept with their state; a guarded panel is drawn afresh
// at each opening, once its password has granted the right its calls need),
// dialogs and the busy indicator.
// The floating rehearsal tools cover the page's end when they are open: the
// page gets room below of their height, so every control can be scrolled
// above them.
function useRoomForRehearsalTools(shown: boolean) {
  const tools = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = tools.current;
    const root = element?.closest<HTMLElement>('.console');
    if (!element || !root) return;
    const observer = new ResizeObserver(() => root.style.setProperty('--rehearsal-room', `${element.offsetHeight + 24}px`));
    observer.observe(element);
    return () => observer.disconnect();
  }, [shown]);
  return tools;
}

export function App() {
  const rehearsalTools = useRoomForRehearsalTools(!consoleClosed.value && !pairedDevice.value);
  useEffect(() => {
    void runStartup();
  }, []);
  useF1Help();

  if (consoleClosed.value) return <div class="closed">{texts.closed}</div>;

  if (pairedDevice.value) {
    return (
      <div class="console console-paired">
        <main class="panels">
          <section class="panel" data-panel="messages">
            <MessagesPanel />
          </section>
        </main>
        <DialogHost />
        <BusyIndicator />
      </div>
    );
  }

  return (
    <div class="console">
      <Toolbar />
      <TitleLine />
      <main class="panels">
        {panels.map(({ name, component: Panel, guarded }) => (
          <section key={name} class="panel" data-panel={name} hidden={currentPanel.value !== name}>
            {(!guarded || currentPanel.value === name) && <Panel />}
          </section>
        ))}
      </main>
      {/* The quick image panel sits below the work panels (screen output). */}
      <QuickImagePanel />
      <StatusLine />
      <div class="rehearsal-tools" ref={rehearsalTools}>
        <CrowdBox />
        <TestPhoneBox />
      </div>
      <DialogHost />
      <BusyIndicator />
    </div>
  );
}
