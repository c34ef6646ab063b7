// Calls of the user database panel (docs/api.md, "User database"): pages
// of guests in one of five orders, the row a search moves to, the edits of
// one guest, "Number Import" and "Export User Database".
import { api } from './client';

export type UserOrder = 'PhoneNo' | 'UserName' | 'Gender' | 'SessionName' | 'Banned';

export interface UserRow {
  id: number;
  /** "+" and the decoded number. */
  number: string;
  name: string | null;
  gender: string | null;
  session: string | null;
  banned: boolean;
}

/** The first build of the number keys (the grid waits for it). */
export interface KeyBuild {
  running: boolean;
  done: number;
  to_do: number;
}

export interface UserPage {
  order: UserOrder;
  offset: number;
  total: number;
  rows: UserRow[];
  building: KeyBuild;
}

export interface ImportProgress {
  lines: number;
  checked: number;
  added: number;
  refused: number;
  /** The first refused lines, as typed. */
  refused_lines: string[];
  running: boolean;
  stopped: boolean;
  error: string;
}

type Ok = { ok: boolean };

/** Where the browser downloads the export from. */
export const exportAddress = '/api/users/export';

export const users = {
  /** The panel comes to front: the first page. */
  open: (order: UserOrder, limit: number) => api.post<UserPage>(`/api/users/open?order=${order}&limit=${limit}`),
  page: (order: UserOrder, offset: number, limit: number) => api.get<UserPage>('/api/users', { order, offset, limit }),
  /** The position of the first row at or after text, in that order. */
  find: (order: 'PhoneNo' | 'UserName', text: string) =>
    api.get<{ position?: number; total?: number; building?: KeyBuild }>('/api/users/find', { order, text }),
  toggleBan: (id: number) => api.post<{ banned: boolean }>('/api/users/ban', { id }),
  setName: (id: number, name: string) => api.post<Ok>('/api/users/name', { id, name }),
  setGender: (id: number, gender: 'Male' | 'Female') => api.post<Ok>('/api/users/gender', { id, gender }),
  remove: (id: number) => api.post<Ok>('/api/users/delete', { id }),
  importState: () => api.get<ImportProgress>('/api/users/import'),
  startImport: (text: string) => api.post<ImportProgress>('/api/users/import', { text }),
  stopImport: () => api.post<ImportProgress>('/api/users/import/stop'),
};
