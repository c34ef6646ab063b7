// Typed calls of System Setup's option controls (docs/api.md, "System Setup
// options"): read them, change one, and browse this PC's folders for the
// path pickers. All need the System Setup panel's right.
import { api } from './client';

export interface MonitorPicker {
  /** "1" ... the number of monitors; empty when the PC cannot tell. */
  items: string[];
  /** The stored position when it is in the list, else null. */
  position: number | null;
  stored: number;
  known: boolean;
}

export interface Monitor {
  name: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Named as the settings store them. */
export interface SetupOptions {
  MessageText: string;
  SystemName: string;
  AutoSession: boolean;
  AutoVideo: boolean;
  /** Asks the operator when a picture arrives; stored at close. */
  ShowPicMsg: boolean;
  AutoMSG: boolean;
  ControlPanelMonitor: MonitorPicker;
  OutPutMonitor: MonitorPicker;
  monitors: Monitor[];
  EnableOutput: boolean;
  XMLPath: string;
  BluffEnabled: boolean;
  BluffTitlerPath: string;
  ManagerDBAccess: boolean;
  ManagerSlideShowAccess: boolean;
  PopulateBlankMsg: boolean;
}

export type OptionName = Exclude<keyof SetupOptions, 'monitors'>;

export interface FolderListing {
  path: string;
  parent: string | null;
  folders: string[];
  files: string[];
  readable: boolean;
}

export const system = {
  options: () => api.get<SetupOptions>('/api/system/options'),
  /** Monitors take a list position; the answer's message is for the operator. */
  setOption: (option: OptionName, value: string | boolean | number) =>
    api.post<SetupOptions & { message: string | null }>('/api/system/options', { option, value }),
  folders: (path: string, files: boolean) =>
    api.get<FolderListing>('/api/system/folders', { path, files: files ? '1' : '0' }),
};
