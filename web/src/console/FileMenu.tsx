import { useEffect, useRef, useState } from 'preact/hooks';

import { actionFor, perform, type Action } from './actions';
import { openPanel } from './panelState';
import type { PanelName } from './panels/panelName';
import { texts } from './texts';

type Entry = { caption: string; panel?: PanelName } | 'separator';

const m = texts.menu;
const entries: Entry[] = [
  { caption: m.voting, panel: 'voting' },
  { caption: m.photos, panel: 'photos' },
  'separator',
  { caption: m.showQuickTemplate },
  { caption: m.showMessages },
  { caption: m.showVoting },
  { caption: m.showVotingResults },
  { caption: m.showVideo },
  'separator',
  { caption: m.manager, panel: 'managers' },
  { caption: m.systemSetup, panel: 'system' },
  'separator',
  { caption: m.exit },
];

// The "File" menu. Panel entries open their panel; the others perform the
// registered command of the same caption.
export function FileMenu() {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const close = (event: Event) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', close);
    return () => document.removeEventListener('pointerdown', close);
  }, [open]);

  const choose = (action: Action) => {
    setOpen(false);
    void perform(action);
  };

  return (
    <div class="menu" ref={root} onKeyDown={(event) => event.key === 'Escape' && setOpen(false)}>
      <button type="button" class="menu-button" aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen(!open)}>
        {texts.file}
      </button>
      {open && (
        <ul class="menu-list" role="menu">
          {entries.map((entry, index) => {
            if (entry === 'separator') return <li key={index} role="separator" class="menu-separator" />;
            const panel = entry.panel;
            const action = panel ? () => openPanel(panel) : actionFor(entry.caption);
            return (
              <li key={entry.caption} role="none">
                <button type="button" role="menuitem" disabled={!action} onClick={() => action && choose(action)}>
                  {entry.caption}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
