// Calls of the private chat (docs/api.md, "Private chat"): the "  Private
// Chat  " tab of the Messages panel with this run's chat log, the "Activate
// Private Chat" switch, the operator's block and un-block by ID, and the
// "Setup" sub-tab (system name, join message, icon, chat template).
import { api } from './client';

export interface ChatLogRow {
  activity: string;
  /** "dd/mm/yyyy hh:nn:ss" */
  time: string;
  /** The relayed text, for relays only. */
  message: string;
}

export interface ChatState {
  active: boolean;
  system_name: string;
  join_message: string;
  /** How long the join message may be beside the saved name's welcome preview. */
  join_limit: number;
  /** The icon beside the chat's announcements. */
  icon: string;
  /** The icons the four pictures choose. */
  icons: string[];
  /** The chat template last made the output template (a path under Conf/Templates/); empty when none. */
  template: string;
  log: ChatLogRow[];
}

type Ok = { ok: boolean };

export const chat = {
  state: () => api.get<ChatState>('/api/chat'),
  setActive: (active: boolean) => api.put<ChatState>('/api/chat/active', { active }),
  /** blocked: true blocks the user from the chat, false lifts the block. */
  adminBlock: (id: string, blocked: boolean) => api.post<Ok>('/api/chat/admin-block', { id, blocked }),
  saveSetup: (system_name: string, join_message: string) =>
    api.put<ChatState>('/api/chat/setup', { system_name, join_message }),
  setIcon: (icon: string) => api.put<ChatState>('/api/chat/icon', { icon }),
  activateTemplate: (template: string) => api.post<Ok>('/api/chat/template', { template }),
};
