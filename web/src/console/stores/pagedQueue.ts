// A queue grid's rows (the awaiting or the stack queue): read a page at a
// time as the grid scrolls, and kept up to date from the console's notices
// by asking only for the rows that changed since the version shown. Rows
// are kept in ascending id, the queue's order.
import { signal, type Signal } from '@preact/signals';

import type { QueueChanges, QueuePage, QueueRow } from '../../api/moderation';

export interface QueueSource {
  page: (after?: number) => Promise<QueuePage>;
  changes: (since: number) => Promise<QueueChanges>;
}

export interface PagedQueue {
  /** True while rows after the last one shown are still to be read. */
  more: Signal<boolean>;
  /** Reads the first page again (and drops the others). */
  reload: () => Promise<void>;
  /** Reads the next page. */
  loadMore: () => Promise<void>;
  /** A notice of the queue: version is the one it announces. */
  changed: (version?: number) => Promise<void>;
}

export function pagedQueue(rows: Signal<QueueRow[]>, source: QueueSource): PagedQueue {
  const more = signal(false);
  let version: number | undefined;
  // The highest id the pages read so far reached: a row that enters the
  // queue beyond it comes with a later page.
  let through = 0;
  let chain: Promise<void> = Promise.resolve();
  let changesWaiting = false;
  let pageWaiting = false;

  // One step at a time, so a page and a change never interleave; a failed
  // step keeps what is shown (the next notice or reconnection tries again).
  const run = (step: () => Promise<void>) => (chain = chain.then(step).catch(() => undefined));

  const showFirstPage = async () => {
    const page = await source.page();
    rows.value = page.rows;
    more.value = page.more;
    through = page.rows.at(-1)?.id ?? 0;
    version = page.version;
  };

  const apply = (changes: Extract<QueueChanges, { rows: QueueRow[] }>) => {
    const gone = new Set(changes.removed);
    const fresh = new Map(changes.rows.map((row) => [row.id, row]));
    let next = rows.value
      .filter((row) => !gone.has(row.id))
      .map((row) => {
        const now = fresh.get(row.id);
        fresh.delete(row.id);
        return now ?? row;
      });
    const entering = [...fresh.values()].filter((row) => !more.value || row.id <= through);
    if (entering.length) next = [...next, ...entering].sort((a, b) => a.id - b.id);
    if (!more.value) through = Math.max(through, next.at(-1)?.id ?? 0);
    rows.value = next;
  };

  return {
    more,
    reload: () => run(showFirstPage),
    loadMore: () => {
      if (!more.value || pageWaiting) return chain;
      pageWaiting = true;
      return run(async () => {
        pageWaiting = false;
        if (!more.value) return;
        const page = await source.page(through);
        const known = new Set(rows.value.map((row) => row.id));
        rows.value = [...rows.value, ...page.rows.filter((row) => !known.has(row.id))];
        more.value = page.more;
        through = page.rows.at(-1)?.id ?? through;
      });
    },
    changed: (announced?: number) => {
      if (changesWaiting || (announced !== undefined && announced === version)) return chain;
      changesWaiting = true;
      return run(async () => {
        changesWaiting = false;
        if (version === undefined) return showFirstPage();
        const changes = await source.changes(version);
        if ('reset' in changes && changes.reset) return showFirstPage();
        apply(changes as Extract<QueueChanges, { rows: QueueRow[] }>);
        version = changes.version;
      });
    },
  };
}
