// Calls of the screen output (docs/api.md, "Output"): what the output screen
// shows now, the template lists and the "Template Manager" tab, the toolbar's
// "Show Messages" and "Show Quick Template", the quick image and celebration
// panels, and "Send To Video Cloth File".
import { api } from './client';

type Ok = { ok: boolean };

/** What the output screen shows (GET /api/output/current and the "render" notice). */
export interface OutputState {
  /** The rendered page to show now; null before the first output tick and while the show player has the screen. */
  url: string | null;
  shown: boolean;
  panel: 'html' | 'bluff';
  version: number;
  /** The splash picture shown until the first output tick. */
  splash: string | null;
  /** The start page shown when there is no splash picture. */
  start: string | null;
  /** false while "Enable ZEB main output" is off: the screen stays dark. */
  output_on: boolean;
  /** When every screen switches to this state: the server's clock, ms since the epoch. */
  show_at?: number;
  /** "Fit template to screen": scale a page made for `size` to the screen, letterboxed. */
  fit?: boolean;
  /** The screen size the shown template was made for, when its folder says. */
  size?: { width: number; height: number } | null;
}
export const currentOutput = () => api.get<OutputState>('/api/output/current');

/** Only pages of the console itself may be put on a screen. */
export function isConsolePage(url: unknown): url is string {
  return typeof url === 'string' && url.startsWith('/') && !url.startsWith('//') && !url.includes('\\');
}

/** The server's clock, for a screen's estimate of its own clock's offset. */
export const serverClock = () => api.get<{ now: number }>('/api/output/clock');

/** What an output screen tells the console it shows. */
export type ScreenShows = 'page' | 'splash' | 'start' | 'dark';
/** What a screen measured (ms; null before its first), from which the console sets its lead. */
export interface ScreenTimes {
  /** Its last round trip to the console. */
  roundTrip: number | null;
  /** How long its last new page took to load. */
  pageLoad: number | null;
}

export const reportScreen = (id: string, shows: ScreenShows, url: string | null, times: ScreenTimes) =>
  api.post<{ name: string }>('/api/output/screens/report', {
    id,
    shows,
    url,
    round_trip: times.roundTrip,
    page_load: times.pageLoad,
  });

export interface ConnectedScreen {
  id: string;
  name: string;
  address: string;
  /** ms since the epoch */
  last_seen: number;
  connected: boolean;
  shows: string;
  /** It shows the page the console shows now. */
  current: boolean;
}
export const screens = () => api.get<{ screens: ConnectedScreen[]; connected: number }>('/api/output/screens');
export const nameScreen = (id: string, name: string) => api.post<Ok>('/api/output/screens/name', { id, name });

export const fitTemplate = () => api.get<{ FitTemplate: boolean }>('/api/output/fit');
export const setFitTemplate = (value: boolean) => api.post<Ok>('/api/output/fit', { value });

export interface TemplateLists {
  MessageTemplateCombi: string[];
  QucickTemplateCombo: string[];
  RemovetemplateCombo: string[];
  VideoTemplateDropDown: string[];
  VoteTemplatesComboBox: string[];
  PicMessageTemplatesComboBox: string[];
  SlideShowTemplatesCombo: string[];
  ChatTemplateCombi: string[];
}
export interface Templates {
  lists: TemplateLists;
  message_template: string;
  quick_template: string;
  message_template_description: string;
  quick_template_description: string;
  quick_template_enabled: boolean;
  bluff_enabled: boolean;
}
/** The four types of the "Add" radio buttons. */
export type TemplateType = 'messages' | 'votes' | 'photos' | 'chat';

export const templates = () => api.get<Templates>('/api/templates');
export const templateFiles = () => api.get<{ files: string[] }>('/api/templates/files');
export const loadTemplate = (path: string) => api.post<{ file: string; description: string }>('/api/templates/load', { path });
export const setTemplate = (description: string) => api.post<Ok>('/api/templates/set', { description });
export const setQuickTemplate = (description: string) => api.post<Ok>('/api/templates/set-quick', { description });
export const addTemplate = (file: string, description: string, type: TemplateType | '') =>
  api.post<Ok>('/api/templates/add', { file, description, type });
export const removeTemplate = (description: string) => api.post<Ok>('/api/templates/remove', { description });

export const showMessages = () => api.post<Ok>('/api/output/show-messages');
export const showQuickTemplate = () => api.post<Ok>('/api/output/show-quick-template');

export interface QuickImageButton {
  number: number;
  visible: boolean;
  hint: string;
  /** Address of the button's picture; empty for the fixed buttons and a missing picture. */
  picture: string;
}
export type CelebrationHeader = 'Happy Birthday' | 'Congratulations' | 'Other';

export const quickImages = () => api.get<{ buttons: QuickImageButton[] }>('/api/quickimages');
export const showQuickImage = (button: number) => api.post<Ok>('/api/quickimages/show', { button });
export const showCelebration = (header: CelebrationHeader, other: string, message: string) =>
  api.post<Ok>('/api/quickimages/celebration', { header, other, message });

/** "Send To Video Cloth File" for a message of the "Displayed messages " tab. */
export const sendToVideoCloth = (id: number) => api.post<Ok>('/api/output/videocloth', { id });
