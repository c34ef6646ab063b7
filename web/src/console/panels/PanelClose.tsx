import { core } from '../../api/core';
import { perform } from '../actions';
import { leaveUserDatabase } from '../core/panelLocks';
import { showPanel } from '../panelState';

// The "X" that leaves a work panel, one rule per kind of panel:
//   saving     Photos, Slideshow Creator, Scheduler, Manager and Voting: the
//              panel's own edits are posted (before), then the console's
//              pending edits and "Save Settings", and the message panel
//              comes to front (also when saving failed: the box says why)
//   plain      the System Setup tabs: back to the message panel, nothing saved
//   userdata   the user database panel: back to the Manager or System Setup
//              panel when the last password prompt was for it, else nothing
// A panel still to come takes the kind its place in this list gives it.
export type PanelCloseKind = 'saving' | 'plain' | 'userdata';

export async function leavePanel(kind: PanelCloseKind, before?: () => Promise<unknown>): Promise<void> {
  if (kind === 'userdata') return leaveUserDatabase();
  if (kind === 'saving') {
    if (before) await perform(async () => void (await before()));
    await perform(async () => void (await core.leavePanel()));
  }
  showPanel('messages');
}

export function PanelClose(props: { kind: PanelCloseKind; label: string; before?: () => Promise<unknown> }) {
  return (
    <button
      type="button"
      class="panel-close"
      aria-label={props.label}
      onClick={() => void leavePanel(props.kind, props.before)}
    >
      X
    </button>
  );
}
