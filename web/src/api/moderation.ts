// Calls of the message panel: the moderation queues and their actions, the
// counts, the screen list and the rotation's pickers, the operator's
// messages, quick messages and identity, the request lists and the message
// history (docs/api.md, "Moderation").
import { api } from './client';

export interface QueueRow {
  id: number;
  user: string;
  msg: string;
  time: string;
}

/** A page of a queue, oldest first; version: the queue's as of these rows. */
export interface QueuePage {
  rows: QueueRow[];
  more: boolean;
  version: number;
}

/** What changed in a queue since a version; reset: too far behind, read the first page again. */
export type QueueChanges =
  | { version: number; reset: true }
  | { version: number; rows: QueueRow[]; removed: number[] };

export interface DisplayedRow {
  id: number;
  user: string;
  msg: string;
}

export interface Counts {
  awaiting: number;
  stack: number;
  captions: {
    auth: string;
    stack: string;
    operator: string;
    birthday: string;
    request: string;
    private: string;
  };
  totalUsers: string;
  /** The "  System Stats  " box, top to bottom. */
  stats: { caption: string; value: string }[];
}

export type RequestListName = 'birthday' | 'request' | 'private';
export interface RequestItem {
  id: number;
  text: string;
}
export type RequestLists = Record<RequestListName, RequestItem[]>;

export interface QuickMessages {
  texts: string[];
  /** "Select quick message", then the texts. */
  picker: string[];
}

export interface OperatorIdentity {
  name: string;
  icon: string;
  icons: string[];
}

interface Picker {
  items: string[];
  position: number | null;
}
export interface RotationPickers {
  /** next_ms: time until the next rotation tick; null while it is stopped. */
  interval: Picker & { ms: number; next_ms: number | null };
  displayCount: Picker & { count: number };
  quickDisplayTime: Picker & { ms: number };
}

type Rows<T> = { rows: T[] };

const queuePath = (queue: 'awaiting' | 'stack', after?: number) =>
  `/api/moderation/${queue}${after ? `?after=${after}` : ''}`;

export const moderation = {
  /** after: the last id already shown; absent reads the first page. */
  awaiting: (after?: number) => api.get<QueuePage>(queuePath('awaiting', after)),
  awaitingChanges: (since: number) => api.get<QueueChanges>(`/api/moderation/awaiting/changes?since=${since}`),
  stack: (after?: number) => api.get<QueuePage>(queuePath('stack', after)),
  stackChanges: (since: number) => api.get<QueueChanges>(`/api/moderation/stack/changes?since=${since}`),
  counts: () => api.get<Counts>('/api/moderation/counts'),

  /** text: the editor's text, posted with the message. */
  authorise: (id: number, text?: string) => api.post<unknown>('/api/moderation/authorise', { id, text }),
  disregard: (id: number) => api.post<unknown>('/api/moderation/disregard', { id }),
  ban: (id: number) => api.post<unknown>('/api/moderation/ban', { id }),
  deleteStackMessage: (id: number) => api.post<unknown>('/api/moderation/stack/delete', { id }),
  addSafeWord: (word: string) => api.post<unknown>('/api/moderation/safe-word', { word }),
  addFilteredWord: (word: string) => api.post<unknown>('/api/moderation/filtered-word', { word }),

  displayed: () => api.get<Rows<DisplayedRow>>('/api/moderation/displayed').then((r) => r.rows),
  deleteDisplayed: (id: number) => api.post<unknown>('/api/moderation/displayed/delete', { id }),
  pickers: () => api.get<RotationPickers>('/api/moderation/rotation'),
  setInterval: (position: number) => api.put<RotationPickers>('/api/moderation/rotation/interval', { position }),
  setDisplayCount: (position: number) =>
    api.put<RotationPickers>('/api/moderation/rotation/display-count', { position }),
  setQuickDisplayTime: (position: number) =>
    api.put<RotationPickers>('/api/moderation/rotation/quick-display-time', { position }),

  post: (text: string, reminder: boolean) =>
    api.post<{ posted: 'screen' | 'reminder' | 'nothing' }>('/api/moderation/post', { text, reminder }),
  quickMessages: () => api.get<QuickMessages>('/api/moderation/quick-messages'),
  addQuickMessage: (text: string) => api.post<QuickMessages>('/api/moderation/quick-messages', { text }),
  deleteQuickMessage: (text: string) => api.post<QuickMessages>('/api/moderation/quick-messages/delete', { text }),
  operator: () => api.get<OperatorIdentity>('/api/moderation/operator'),
  setOperatorName: (name: string) => api.put<OperatorIdentity>('/api/moderation/operator/name', { name }),
  setOperatorIcon: (icon: string) => api.put<OperatorIdentity>('/api/moderation/operator/icon', { icon }),

  requests: () => api.get<RequestLists>('/api/moderation/requests'),
  deleteRequests: (list: RequestListName, ids: number[]) =>
    api.post<{ deleted: number }>('/api/moderation/requests/delete', { list, ids }),
  history: () => api.get<{ lines: string[] }>('/api/moderation/history').then((r) => r.lines),
  /** The address the browser downloads the history from, saved as name + ".txt". */
  historyExportUrl: (name: string) => `/api/moderation/history/export?${new URLSearchParams({ name })}`,
};
