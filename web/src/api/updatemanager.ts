// Calls of ZebUpdateManager's page (docs/api.md, /api/updatemanager/). Every
// change is announced with the topic "updatemanager"; the page then reads
// the state again.
import { api } from './client';
import type { ToolAlert } from './toolAlerts';

export interface PendingUpdate {
  section: string;
  filename: string;
  message: string;
  /** The terms are asked again after it. */
  rt: boolean;
}

export interface UpdaterWindow {
  memo: string[];
  status: string;
  progress: number;
  /** 0 while the size is unknown. */
  progress_max: number;
  progress_enabled: boolean;
  busy: boolean;
  checking: boolean;
  unpacking: { shown: boolean; overall: number; file: string; file_percent: number };
  /** The open Yes/No question, if any. */
  question: { id: number; text: string } | null;
  list_state: 'reading' | 'read' | 'failed';
  pending: PendingUpdate[];
}

/** The window's fixed captions, from the program. */
export interface UpdaterCaptions {
  application: string;
  banner: string;
  check: string;
  disable_progress: string;
  unpacking: string;
  cancel: string;
  update_list: string;
  list_reading: string;
  list_failed: string;
  no_updates: string;
}

export interface UpdaterState {
  title: string;
  texts: UpdaterCaptions;
  window: UpdaterWindow;
  alerts: ToolAlert[];
}

export const updateManager = {
  state: () => api.get<UpdaterState>('/api/updatemanager/state'),
  check: (progressEnabled: boolean) => api.post<unknown>('/api/updatemanager/check', { progress_enabled: progressEnabled }),
  answer: (id: number, yes: boolean) => api.post<unknown>('/api/updatemanager/answer', { id, yes }),
  cancel: () => api.post<unknown>('/api/updatemanager/cancel', {}),
};
