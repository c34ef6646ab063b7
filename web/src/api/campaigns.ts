// Calls of the SMS campaigns (docs/api.md, "SMS campaigns"): the riraZEZA
// editor and its sent list, the zivudiVEVE groups with their keywords and
// CSV downloads, and the automatic replies of the moderation actions.
import { api } from './client';

export interface Tag {
  /** The row's id; 0 for a row being added. */
  id: number;
  castWORD: string;
  Active: boolean;
  Reply: string;
  ReplyLimit: number;
  RepliesSend: number;
  ChanceWin: boolean;
  ChanceWinLimit: number;
  ChanceWinRepliesSend: number;
  NoWinReply: string;
}

/** What the operator types into the tag fields; an empty limit is sent as null (0). */
export interface TagFields {
  castWORD: string;
  Active: boolean;
  Reply: string;
  ReplyLimit: number | null;
  ChanceWin: boolean;
  ChanceWinLimit: number | null;
  NoWinReply: string;
}

export interface TagsState {
  tags: Tag[];
  mode: 'browsing' | 'adding' | 'editing';
  /** The row being added or edited, as the console holds it. */
  draft: Tag | null;
  active_tags: string[];
}

export interface TagSentRow {
  number: string;
  tag: string;
}

export interface Group {
  id: number;
  name: string;
  members: number;
}

export interface GroupsState {
  groups: Group[];
  join_keyword: string;
  leave_keyword: string;
  /** The exports do nothing while the user database is empty. */
  has_users: boolean;
}

export type ReplyKind = 'authorised' | 'disregard' | 'banned';

export interface RepliesState {
  editing: boolean;
  /** As ticked in the box: while editing, not yet in use until saved. */
  switches: Record<ReplyKind, boolean>;
  texts: Record<ReplyKind, string>;
}

function download(path: string, query: Record<string, string>): string {
  return `${path}?${new URLSearchParams(query)}`;
}

export const campaigns = {
  tags: () => api.get<TagsState>('/api/campaigns/tags'),
  addTag: () => api.post<TagsState>('/api/campaigns/tags/add'),
  editTag: (id: number) => api.post<TagsState>('/api/campaigns/tags/edit', { id }),
  changeTag: (fields: TagFields) => api.put<TagsState>('/api/campaigns/tags/draft', fields),
  saveTag: () => api.post<TagsState>('/api/campaigns/tags/save'),
  cancelTag: () => api.post<TagsState>('/api/campaigns/tags/cancel'),
  deleteTag: (id: number) => api.post<TagsState>('/api/campaigns/tags/delete', { id }),
  tagSent: () => api.get<{ rows: TagSentRow[] }>('/api/campaigns/tags/sent').then((answer) => answer.rows),

  groups: () => api.get<GroupsState>('/api/groups'),
  addGroup: (name: string) => api.post<GroupsState>('/api/groups', { name }),
  renameGroup: (id: number, name: string) => api.put<GroupsState>('/api/groups/rename', { id, name }),
  removeGroup: (id: number | null) => api.post<GroupsState>('/api/groups/remove', { id }),
  setKeyword: (which: 'join' | 'leave', keyword: string) =>
    api.put<GroupsState>('/api/groups/keywords', { [which]: keyword }),
  /** The address the browser downloads one group's members from, saved as name + ".csv". */
  groupExportUrl: (id: number, name: string) => download('/api/groups/export', { group: String(id), name }),
  allGroupsExportUrl: (name: string) => download('/api/groups/export-all', { name }),

  replies: () => api.get<RepliesState>('/api/campaigns/replies'),
  editReplies: () => api.post<RepliesState>('/api/campaigns/replies/edit'),
  setReplyText: (kind: ReplyKind, text: string) => api.put<RepliesState>('/api/campaigns/replies/text', { kind, text }),
  setReplySwitches: (switches: Record<ReplyKind, boolean>) =>
    api.put<RepliesState>('/api/campaigns/replies/switches', switches),
  saveReplies: () => api.post<RepliesState>('/api/campaigns/replies/save'),
};
