// Typed calls of the console core and the password guard (docs/api.md,
// "Console core" and "Passwords and panels").
import { api } from './client';

export type Phase = 'creating' | 'showing' | 'enabling' | 'running' | 'closing' | 'closed';
export type MessageKind = 'information' | 'warning' | 'error';

export interface SessionState {
  name: string;
  stamp: string;
  weekday: string;
  dialog_open: boolean;
  choices: string[];
}

export interface ConsoleState {
  version: string;
  phase: Phase;
  title: string;
  title_visible: boolean;
  labels: Record<string, string>;
  messages: { id: number; text: string; kind: MessageKind }[];
  busy: boolean;
  attention: boolean;
  flashing: boolean;
  startup: {
    splash: boolean;
    percent: number;
    text: string;
    lines: { percent: number; text: string }[];
    /** "system" when start-up asks for the System Setup panel. */
    panel: string;
  };
  toolbar_enabled: boolean;
  quick_template_enabled: boolean;
  /** "Enable ZEB main output": the output screen is on. */
  output_on: boolean;
  session: SessionState;
  terms: { open: boolean; text: string };
  panels: {
    rights: string[];
    manager_db_access: boolean;
    manager_slideshow_access: boolean;
    slideshow_locked: boolean;
    install_mode: boolean;
  };
}

export type PromptPurpose = 'ManagersPanel' | 'SystemPanel';

/** A fresh install: neither operator password is stored yet. */
export interface FirstPasswordsState {
  needed: boolean;
  /** This browser may set them (it is on this PC, or has logged in). */
  allowed: boolean;
}
export interface FirstPasswords {
  system_password: string;
  confirm_system_password: string;
  manager_password: string;
  confirm_manager_password: string;
}
export type Right = 'manager' | 'system';

export const core = {
  state: () => api.get<ConsoleState>('/api/state'),

  /** "Set" of the session dialog: the edit line when it holds text, else the list's choice. */
  setSession: (name: string, choice: string) => api.post<SessionState>('/api/session', { name, choice }),
  removeSession: (name: string) => api.post<SessionState>('/api/session/remove', { name }),
  closeSessionDialog: () => api.post<SessionState>('/api/session/close'),

  agreeTerms: () => api.post<unknown>('/api/terms/agree'),
  disagreeTerms: () => api.post<unknown>('/api/terms/disagree'),

  reportVisibility: (visible: boolean) => api.post<{ flashing: boolean }>('/api/ui/visibility', { visible }),
  acknowledge: (id: number) => api.post<void>('/api/ui/ack', { id }),

  unlock: (purpose: PromptPurpose, password: string) =>
    api.post<{ ok: boolean; rights: string[] }>('/api/locks/unlock', { purpose, password }),
  lock: (panel: Right | 'all') => api.post<{ ok: boolean; rights: string[] }>('/api/locks/lock', { panel }),
  changeManagersPassword: (new_password: string, confirm_password: string) =>
    api.post<{ message: string }>('/api/managers/password', { new_password, confirm_password }),
  changeSystemPassword: (new_password: string, confirm_password: string) =>
    api.post<{ message: string }>('/api/system/password', { new_password, confirm_password }),
  firstPasswords: () => api.get<FirstPasswordsState>('/api/locks/first-passwords'),
  /** Refused input throws ApiError whose data.password is "system" or "manager". */
  setFirstPasswords: (passwords: FirstPasswords) => api.post<{ ok: boolean }>('/api/locks/first-passwords', passwords),
  /** The logo's double-click; "Timers Reset" follows as the console's message. */
  resetTimers: () => api.post<{ ok: boolean; pause_ms: number }>('/api/timers/reset'),
  setInstallMode: (on: boolean) => api.post<{ install_mode: boolean }>('/api/system/install-mode', { on }),

  /** CommitPendingEdits: the riraZEZA editor and the reply box, when open, are saved. */
  commitPendingEdits: () => api.post<{ ok: boolean }>('/api/panels/commit-edits'),
  /** The "X" of a saving panel: pending edits, then "Save Settings" of the serial settings the console holds. */
  leavePanel: () => api.post<{ ok: boolean }>('/api/panels/leave'),
};
