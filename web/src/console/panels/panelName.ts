// The names the work panels are keyed by (their entries: panels/registry.ts).
export type PanelName = 'messages' | 'photos' | 'voting' | 'managers' | 'system' | 'userdata' | 'video';
