// The work panels of the console, in toolbar order. A panel is keyed by
// its name; showPanel(name) brings it to the front (console/panelState.ts).
import type { ComponentType } from 'preact';

import { ManagersPanel } from './hosts/ManagersPanel';
import { MessagesPanel } from './hosts/MessagesPanel';
import { PhotosPanel } from './hosts/PhotosPanel';
import { SystemPanel } from './hosts/SystemPanel';
import { UserDataPanel } from './userdata/UserDataPanel';
import { VideoPanel } from './video/VideoPanel';
import { VotingPanel } from './voting/VotingPanel';
import type { PanelName } from './panelName';
import { texts as managers } from './managers/texts';
import { texts as messages } from './messages/texts';
import { texts as photos } from './photos/texts';
import { texts as system } from './system/texts';
import { texts as userdata } from './userdata/texts';
import { texts as video } from './video/texts';
import { texts as voting } from './voting/texts';

export interface PanelEntry {
  name: PanelName;
  /** The toolbar button's caption. */
  caption: string;
  component: ComponentType;
  /**
   * Opened through a password prompt: its calls need the right the prompt
   * grants, so it is drawn (and loads) only while it is in front.
   */
  guarded?: boolean;
  /** Opened from other panels only: no toolbar button. */
  noToolbarButton?: boolean;
}

export const panels: readonly PanelEntry[] = [
  { name: 'messages', caption: messages.caption, component: MessagesPanel },
  { name: 'photos', caption: photos.caption, component: PhotosPanel },
  { name: 'voting', caption: voting.caption, component: VotingPanel },
  { name: 'video', caption: video.caption, component: VideoPanel },
  { name: 'managers', caption: managers.caption, component: ManagersPanel, guarded: true },
  { name: 'system', caption: system.caption, component: SystemPanel, guarded: true },
  { name: 'userdata', caption: userdata.caption, component: UserDataPanel, guarded: true, noToolbarButton: true },
];
