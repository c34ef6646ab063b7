// Calls of the "Photos  " tab (docs/api.md, "Photos"): the picture library,
// its list views and thumbnails, rotate and delete, the template and display
// time, "Display Image" and "Cancel Display", the auto slideshow, the
// new-picture question and the upload.
import { api } from './client';

export type LibraryKind = 'Picture' | 'Flash' | 'Show';

export interface LibraryEntry {
  name: string;
  kind: LibraryKind;
  /** Changes when the file does: its picture and thumbnail load again. */
  stamp: number;
}

export interface PhotosState {
  /** 0 "All", 1 "Received this Session", 2 "Received but not displayed". */
  view: number;
  list: LibraryEntry[];
  selected: string | null;
  preview: { name: string; kind: LibraryKind; in_library: boolean; stamp: number } | null;
  /** The template picker's shown name; empty when none is chosen. */
  template: string;
  photo_template: string;
  /** Position in display_times; null when none is chosen. */
  display_time: number | null;
  display_times: string[];
  picture_showing: boolean;
  auto_slideshow: { list: string[]; position: number; on: boolean };
  /** New pictures waiting for their question. */
  questions: { id: number; name: string }[];
  /** The new-photo icon replaces the logo. */
  new_photo: boolean;
}

export interface UploadAnswer {
  /** "drop": the drop folder, the watch takes it within seconds; "library": straight in. */
  place: 'drop' | 'library';
  name: string;
}

const post = (path: string, body: unknown = {}) => api.post<PhotosState>(`/api/photos${path}`, body);

/** The library file's address for the console's own panels (the output page has its own, by token). */
export const libraryFileUrl = (name: string) =>
  `/api/home-files/Conf/Picture%20Messages/${encodeURIComponent(name)}`;
export const thumbnailUrl = (entry: LibraryEntry) =>
  `/api/photos/thumbnail?name=${encodeURIComponent(entry.name)}&v=${entry.stamp}`;

export const photos = {
  state: () => api.get<PhotosState>('/api/photos'),
  opened: () => post('/opened'),
  setView: (view: number) => post('/view', { view }),
  select: (name: string) => post('/select', { name }),
  rotate: (direction: 'left' | 'right') => post('/rotate', { direction }),
  deleteSelected: (name: string) => post('/delete', { name }),
  deleteAll: () => post('/delete-all'),
  setTemplate: (name: string) => post('/template', { name }),
  display: (displayTime: number | null, caption: string) =>
    post('/display', { display_time: displayTime, caption }),
  cancel: () => post('/cancel'),
  addToAuto: (name: string, after: number | null) => post('/auto/add', { name, after }),
  deleteAutoLine: (line: number) => post('/auto/delete', { line }),
  setAuto: (on: boolean, interval: number | null) => post('/auto', { on, interval }),
  answer: (id: number, view: boolean) => post('/question', { id, view }),
  upload: (file: File) => api.upload<UploadAnswer>('/api/photos/upload', file, { name: file.name }),
};
