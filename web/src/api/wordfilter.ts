// Calls of the Manager panel's "Word Filter" tab (docs/intake.md). Every
// call needs the "manager" right; the moderation screen's quick entries go
// through api/moderation.ts instead.
import { api } from './client';

export interface WordRow {
  word: string;
  /** When the word was added, "ddd dd mmm - hh:nn:ss am/pm". */
  added: string;
}

export interface WordFilterState {
  enabled: boolean;
  filtered: WordRow[];
  safe: WordRow[];
}

export type WordListName = 'filtered' | 'safe';

export const wordFilter = {
  state: () => api.get<WordFilterState>('/api/wordfilter'),
  add: (list: WordListName, word: string) => api.post<WordFilterState>(`/api/wordfilter/${list}`, { word }),
  remove: (list: WordListName, word: string) =>
    api.post<WordFilterState>(`/api/wordfilter/${list}/remove`, { word }),
  setEnabled: (enabled: boolean) => api.put<WordFilterState>('/api/wordfilter/enabled', { enabled }),
};
