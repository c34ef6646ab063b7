// Calls of ZebBulkSender's page (docs/api.md, /api/bulk/). Every change is
// announced with the topic "bulk"; the page then reads the state again.
import { api } from './client';
import type { ToolAlert } from './toolAlerts';

export type DateFieldName = 'joined' | 'lastused';

export interface DateSearch {
  enabled: boolean;
  field: DateFieldName;
  /** "YYYY-MM-DD" */
  from: string;
  to: string;
}

export interface BulkView {
  sessions: string[];
  groups: string[];
  /** The chosen session, or "Select Session Name". */
  session_picker: string;
  group_picker: string;
  date_search: DateSearch;
  numbers_found: string;
  /** The message box as the last selection set it. */
  message: string;
  /** One more each time a selection sets the message box. */
  message_version: number;
  sending: boolean;
  send_enabled: boolean;
  abort_enabled: boolean;
  selection_enabled: boolean;
  progress: number;
  progress_max: number;
  signal: number;
  modem: { manufacturer: string; model: string; smsc: string; imei: string; imsi: string };
  /** Status bar panel 0. */
  status: string;
  /** Panel 2: "s/t Sent     f/t Failed". */
  counts: string;
  /** Panel 3: "Aborted at : number". */
  abort_note: string;
  sent: number;
  failed: number;
  total: number;
  resume_available: boolean;
  resume_remaining: number;
  /** An unfinished run found at start (cut off by a crash or a kill), and what Resume does. */
  resume_note: string;
}

export interface BulkState {
  title: string;
  banner: string;
  max_length: number;
  view: BulkView;
  alerts: ToolAlert[];
}

export interface SendLog {
  session: string;
  total: number;
  sent: number;
  failed: number;
  message: string;
  /** "number - error" of each failed send. */
  failures: string[];
}

export const bulk = {
  state: () => api.get<BulkState>('/api/bulk/state'),
  refresh: () => api.post<unknown>('/api/bulk/refresh'),
  selectSession: (session: string, date_search: DateSearch) => api.post<unknown>('/api/bulk/session', { session, date_search }),
  updateDateSearch: (date_search: DateSearch) => api.post<unknown>('/api/bulk/datesearch', { date_search }),
  selectGroup: (group: string) => api.post<unknown>('/api/bulk/group', { group }),
  send: (text: string) => api.post<unknown>('/api/bulk/send', { text }),
  abort: () => api.post<unknown>('/api/bulk/abort'),
  resume: () => api.post<unknown>('/api/bulk/resume'),
  logs: () => api.get<{ logs: string[] }>('/api/bulk/logs'),
  log: (name: string) => api.get<SendLog>('/api/bulk/log', { name }),
};
