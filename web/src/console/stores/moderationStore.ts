// What the message panel shows, kept up to date from the console's notices
// ("auth", "stack", "displayed", "counts", "requests", "history", ...), so a
// new message appears without a reload and every browser shows the same
// queues. Each topic reloads only its own data (the two queues only their
// changed rows, pagedQueue.ts); a (re)connection reloads all.
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../api/events';
import {
  moderation,
  type Counts,
  type DisplayedRow,
  type OperatorIdentity,
  type QueueRow,
  type QuickMessages,
  type RequestLists,
} from '../../api/moderation';
import { pagedQueue, type PagedQueue } from './pagedQueue';
import { loader } from './loader';

export const awaiting = signal<QueueRow[]>([]);
export const stack = signal<QueueRow[]>([]);
export const displayed = signal<DisplayedRow[]>([]);
export const counts = signal<Counts | undefined>(undefined);
export const requests = signal<RequestLists>({ birthday: [], request: [], private: [] });
export const history = signal<string[]>([]);
export const quickMessages = signal<QuickMessages>({ texts: [], picker: [] });
export const operatorIdentity = signal<OperatorIdentity | undefined>(undefined);

export const awaitingQueue = pagedQueue(awaiting, { page: moderation.awaiting, changes: moderation.awaitingChanges });
export const stackQueue = pagedQueue(stack, { page: moderation.stack, changes: moderation.stackChanges });

export const reload = {
  awaiting: awaitingQueue.reload,
  stack: stackQueue.reload,
  displayed: loader(moderation.displayed, (rows) => (displayed.value = rows)),
  counts: loader(moderation.counts, (value) => (counts.value = value)),
  requests: loader(moderation.requests, (value) => (requests.value = value)),
  history: loader(moderation.history, (lines) => (history.value = lines)),
  quickMessages: loader(moderation.quickMessages, (value) => (quickMessages.value = value)),
  operator: loader(moderation.operator, (value) => (operatorIdentity.value = value)),
};

const topics: [string, () => Promise<void>][] = [
  ['displayed', reload.displayed],
  ['counts', reload.counts],
  ['requests', reload.requests],
  ['history', reload.history],
  ['quickmessages', reload.quickMessages],
  ['operator', reload.operator],
];
const queueTopics: [string, PagedQueue][] = [
  ['auth', awaitingQueue],
  ['stack', stackQueue],
];

// A queue's notice carries its version.
const versionOf = (data: unknown) => (data as { version?: number } | null)?.version;

let started = false;

/** Subscribes once and loads everything; panels call it when they mount. */
export function startModerationUpdates(): void {
  if (started) return;
  started = true;
  for (const [topic, load] of topics) subscribe(topic, () => void load());
  for (const [topic, queue] of queueTopics) subscribe(topic, (data) => void queue.changed(versionOf(data)));
  const loadAll = () => {
    for (const [, queue] of queueTopics) void queue.reload();
    for (const [, load] of topics) void load();
  };
  onConnect(loadAll);
  loadAll();
}
