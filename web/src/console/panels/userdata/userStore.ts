// What the user database panel shows: a window of rows read from the
// console around the grid's scroll position (never the whole table), the
// order, the current row, the first build of the number keys, and the
// import's progress; kept current from the console's notices ("users" after
// every change of a guest, "userkeys" while the build runs, "userimport"
// as the import goes).
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { users, type ImportProgress, type KeyBuild, type UserOrder, type UserRow } from '../../../api/users';
import { showMessage } from '../../dialogs/dialogs';
import { showPanel } from '../../panelState';

export const windowRows = 60;

export const order = signal<UserOrder>('PhoneNo');
export const total = signal(0);
/** The rows read, from position offset on. */
export const loaded = signal<{ offset: number; rows: UserRow[] }>({ offset: 0, rows: [] });
/** The grid's current row, by position in the order. */
export const current = signal(0);
export const building = signal<KeyBuild>({ running: false, done: 0, to_do: 0 });
export const importState = signal<ImportProgress | undefined>(undefined);
/** Where the panel was opened from: its "X" goes back there. */
export const openedFrom = signal<'managers' | 'system' | null>(null);

/** "Edit User Database" of the Manager or the System Setup panel. */
export function openUsers(from: 'managers' | 'system'): void {
  openedFrom.value = from;
  showPanel('userdata');
}

export async function report(error: unknown): Promise<void> {
  await showMessage(error instanceof Error ? error.message : String(error), 'error');
}

let latest = 0;

/** Reads the rows around position at (answers may overtake each other). */
export async function loadAround(at: number, fresh = false): Promise<void> {
  const call = ++latest;
  const offset = Math.max(0, at - 10);
  const page = fresh ? await users.open(order.value, windowRows) : await users.page(order.value, offset, windowRows);
  if (call !== latest) return;
  total.value = page.total;
  building.value = page.building;
  loaded.value = { offset: page.offset, rows: page.rows };
}

/** The row at position, when it has been read. */
export function rowAt(position: number): UserRow | undefined {
  const { offset, rows } = loaded.value;
  return rows[position - offset];
}

export async function sortBy(next: UserOrder): Promise<void> {
  order.value = next;
  current.value = 0;
  await loadAround(0);
}

/** Moves the current row to position and reads the rows there. */
export async function moveTo(position: number): Promise<void> {
  current.value = Math.min(position, Math.max(0, total.value - 1));
  await loadAround(current.value);
}

export async function reloadImport(): Promise<void> {
  try {
    importState.value = await users.importState();
  } catch {
    // The next notice tries again.
  }
}

let started = false;

export function startUserUpdates(): void {
  if (started) return;
  started = true;
  const reload = () => void loadAround(loaded.value.offset + 10).catch(() => undefined);
  subscribe('users', reload);
  subscribe('userkeys', (data) => {
    building.value = data as KeyBuild;
    if (!building.value.running) reload();
  });
  subscribe('userimport', (data) => {
    importState.value = { ...(importState.value ?? { refused_lines: [], stopped: false, error: '' }), ...(data as ImportProgress) };
    if (!importState.value.running) void reloadImport();
  });
  onConnect(reload);
}
