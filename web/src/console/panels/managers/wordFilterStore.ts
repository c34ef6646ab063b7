// What the "Word Filter" tab shows, kept up to date from the console's
// "wordfilter" notices while the tab is open, and the two word fields. The
// moderation screen's "Add Filtered Word" and "Add Safe Word" fields copy
// every change into these drafts and empty them after their "Add".
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { wordFilter, type WordFilterState, type WordListName } from '../../../api/wordfilter';

export const wordFilterState = signal<WordFilterState>({ enabled: true, filtered: [], safe: [] });
export const wordDrafts = { filtered: signal(''), safe: signal('') } satisfies Record<WordListName, unknown>;

async function load(): Promise<void> {
  try {
    wordFilterState.value = await wordFilter.state();
  } catch {
    // Locked again (the panel was left): the tab is not shown then.
  }
}

/** Loads the lists and follows their changes until the returned stop is called. */
export function followWordFilter(): () => void {
  const stops = [subscribe('wordfilter', () => void load()), onConnect(() => void load())];
  void load();
  return () => stops.forEach((stop) => stop());
}
