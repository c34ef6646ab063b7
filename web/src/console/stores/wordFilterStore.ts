// What the "Word Filter" tab shows, kept up to date from the console's
// "wordfilter" notices while the tab is open, and the two word fields. The
// moderation screen's "Add Filtered Word" and "Add Safe Word" fields
// (quickWords) copy every change into these drafts; an "Add" on either
// screen empties the list's field on both (clearWordFields).
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../api/events';
import { wordFilter, type WordFilterState, type WordListName } from '../../api/wordfilter';

export const wordFilterState = signal<WordFilterState>({ enabled: true, filtered: [], safe: [] });
export const wordDrafts = { filtered: signal(''), safe: signal('') } satisfies Record<WordListName, unknown>;
export const quickWords = { filtered: signal(''), safe: signal('') } satisfies Record<WordListName, unknown>;

/** A word of this list was stored: both of its fields start empty again. */
export function clearWordFields(list: WordListName): void {
  wordDrafts[list].value = '';
  quickWords[list].value = '';
}

/** Reads the lists again (the tab does so each time the Manager panel is unlocked and shown). */
export async function loadWordFilter(): Promise<void> {
  try {
    wordFilterState.value = await wordFilter.state();
  } catch {
    // Locked again (the panel was left): the tab is not shown then.
  }
}

/** Loads the lists and follows their changes until the returned stop is called. */
export function followWordFilter(): () => void {
  const stops = [subscribe('wordfilter', () => void loadWordFilter()), onConnect(() => void loadWordFilter())];
  void loadWordFilter();
  return () => stops.forEach((stop) => stop());
}
