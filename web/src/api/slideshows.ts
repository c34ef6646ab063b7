// Calls of the "Slideshow Creator  " and "Slideshows Scheduler  " tabs
// (docs/api.md, "Slideshows"). Every call that changes something answers
// the new state; a refusal is thrown as ApiError with the operator's text.
import { api } from './client';

export interface SlideShowDraft {
  name: string;
  /** A section name of "Templates.ini" (the template picker's text). */
  template: string;
  /** Indices into `times`. */
  display: number;
  interval: number;
  complete_bluff_show: boolean;
  slides: string[];
}

export interface ScheduleRow {
  /** "00:00 - 01:00" ...; empty until start-up has filled the grid. */
  hours: string;
  slideshow: string;
}

export interface SlideshowsState {
  slideshows: string[];
  /** The file names of the slideshow image library. */
  library: string[];
  /** The captions of the display and interval pickers. */
  times: string[];
  editor: SlideShowDraft;
  /** Save's default name: the slideshow chosen or saved last. */
  default_name: string;
  player: {
    playing: boolean;
    slideshow: string;
    /** The library file of the slide on air. */
    on_air: string;
    slides: string[];
    image_count: number;
  };
  schedule: {
    /** The weekday picker's choice; empty: "Select Weekday". */
    weekday: string;
    loaded_weekday: string;
    /** The scheduler's chosen slideshow. */
    chosen: string;
    grid: ScheduleRow[];
    current_hour: number;
  };
  controls: {
    /** The editing and player controls (SetSlideShowEditing). */
    editing: boolean;
    stop: boolean;
    /** "Password Locked". */
    locked: boolean;
    /** "Auto Run Slide Shows". */
    auto_run: boolean;
  };
}

const post = (path: string, body: unknown = {}) => api.post<SlideshowsState>(path, body);

export const slideshows = {
  state: () => api.get<SlideshowsState>('/api/slideshows'),
  open: (name: string) => post('/api/slideshows/open', { name }),
  save: (draft: SlideShowDraft) => post('/api/slideshows/save', draft),
  remove: (name: string) => post('/api/slideshows/delete', { name }),
  addToLibrary: (file: File) => api.upload<SlideshowsState>('/api/slideshows/library', file, { name: file.name }),
  removeFromLibrary: (name: string) => post('/api/slideshows/library/delete', { name }),
  addFromPictureLibrary: (names: string[]) => post('/api/slideshows/library/from-pictures', { names }),

  chooseWeekday: (weekday: string) => post('/api/schedule/weekday', { weekday }),
  chooseSlideShow: (name: string) => post('/api/schedule/slideshow', { name }),
  change: (weekday: string, hour: number | null) => post('/api/schedule/change', { weekday, hour }),
  clear: (weekday: string, hour: number | null) => post('/api/schedule/clear', { weekday, hour }),
  newDay: (weekday: string) => post('/api/schedule/new', { weekday }),
  copyFromPreviousDay: (weekday: string) => post('/api/schedule/copy', { weekday }),
  play: () => post('/api/schedule/play'),
  playNow: (name: string) => post('/api/schedule/play-now', { name }),
  stop: () => post('/api/schedule/stop'),
  setAutoRun: (enabled: boolean) => api.put<SlideshowsState>('/api/schedule/auto-run', { enabled }),
};

/** Where the page finds a library file. */
export const libraryFileAddress = (name: string) =>
  `/home-files/Conf/Slideshow%20Images/${encodeURIComponent(name)}`;

/** "Password Locked": the slideshow lock takes its new state once the password is accepted. */
export const setSlideShowLock = (password: string, locked: boolean) =>
  api.post<{ ok: boolean; locked: boolean }>('/api/locks/slideshow', { password, locked });
