// What the Private Chat tab shows, kept current from the console's "chat"
// notices, so the log grid grows as relays happen.
import { signal } from '@preact/signals';

import { chat, type ChatState } from '../../../api/chat';
import { onConnect, subscribe } from '../../../api/events';

export const chatState = signal<ChatState | undefined>(undefined);

let latest = 0;
/** Reads the state; only the newest answer is shown. */
export async function reloadChat(): Promise<void> {
  const call = ++latest;
  try {
    const state = await chat.state();
    if (call === latest) chatState.value = state;
  } catch {
    // A failed reload keeps what is shown; the next notice tries again.
  }
}

let started = false;

/** Subscribes once and loads; the tab calls it when it mounts. */
export function startChatUpdates(): void {
  if (started) return;
  started = true;
  subscribe('chat', () => void reloadChat());
  onConnect(() => void reloadChat());
  void reloadChat();
}
