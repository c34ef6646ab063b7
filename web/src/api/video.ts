// Calls of the video input (docs/api.md, "Video"): the state every video
// control shows, the reports of the output page's browser, the "Video Source
// Setup" panel, the video template box and the snapshots. Each change
// answers the new state; a refusal throws ApiError with the operator's text.
import { api } from './client';

export interface QualityBar {
  name: 'brightness' | 'contrast' | 'hue' | 'saturation';
  supported: boolean;
  enabled: boolean;
  min: number;
  max: number;
  step: number;
  position: number;
  /** The value the output page sets on the device; null leaves the device as it is. */
  value: number | null;
}

export interface VideoPlacement {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface VideoState {
  devices_reported: boolean;
  /** The output screen that opens the camera; null until one reports a device. */
  capture_screen: string | null;
  devices: string[];
  device: number;
  sizes: string[];
  size: number;
  standards: string[];
  standard: number;
  video_width: number;
  enabled: boolean;
  enable_visible: boolean;
  /** The device runs (the preview). */
  running: boolean;
  input: boolean;
  shown: boolean;
  /** The window is on the output screen. */
  active: boolean;
  show_video_enabled: boolean;
  show_video_caption: string;
  snap_enabled: boolean;
  placement: VideoPlacement;
  moves_window: boolean;
  box: {
    caption: string;
    enabled: boolean;
    editing: boolean;
    cancel: boolean;
    waiting: boolean;
    height: string;
    width: string;
    template: string;
  };
  quality: QualityBar[];
  auto: boolean;
  keep_aspect: boolean;
  overlay: {
    use: boolean;
    transparent: boolean;
    font_size: number;
    font_px: number;
    text_colour: string;
    text_css: string;
    background_colour: string;
    background_css: string;
    align: 'Left' | 'Center' | 'Right';
    width_edit: string;
    top: number;
    right: number;
    text: string;
  };
  font_sizes: number[];
  snapshot_wanted: boolean;
  /** Non-zero while a captured snapshot waits for "Save Snapshot" or "Cancel". */
  snapshot: number;
}

/** One quality setting as the device offers it; null where it does not. */
export interface QualityRange {
  min: number;
  max: number;
  step: number;
  default: number;
  current: number;
}

export interface DeviceReport {
  /** The reporting output screen's id. */
  screen: string;
  devices: string[];
  sizes: string[];
  size?: number;
  video_width?: number;
  quality?: (QualityRange | null)[];
}

export const videoState = () => api.get<VideoState>('/api/video');

// The output page's reports.
export const reportDevices = (report: DeviceReport) => api.post<VideoState>('/api/video/devices', report);
export const reportMoved = (left: number, top: number) => api.post<VideoState>('/api/video/moved', { left, top });
export const postPreview = (jpeg: Blob) => api.upload<VideoState>('/api/video/preview', jpeg);
export const postSnapshot = (jpeg: Blob) => api.upload<VideoState>('/api/video/snapshot/frame', jpeg);
export const previewAddress = (number: number) => `/api/video/preview?n=${number}`;
export const snapshotAddress = (number: number) => `/api/video/snapshot?n=${number}`;

// "Video Source Setup".
export const chooseCaptureScreen = (screen: string) => api.post<VideoState>('/api/video/capture-screen', { screen });
export const chooseDevice = (index: number) => api.post<VideoState>('/api/video/device', { index });
export const chooseSize = (index: number) => api.post<VideoState>('/api/video/size', { index });
export const chooseStandard = (index: number) => api.post<VideoState>('/api/video/standard', { index });
export const setEnabled = (on: boolean) => api.post<VideoState>('/api/video/enable', { on });
export const setActivated = (on: boolean) => api.post<VideoState>('/api/video/activate', { on });
export const showVideo = () => api.post<VideoState>('/api/video/show');
export const moveQuality = (which: number, position: number) =>
  api.post<VideoState>('/api/video/quality', { which, position });
export const setAuto = (on: boolean) => api.post<VideoState>('/api/video/auto', { on });
export const qualityDefault = () => api.post<VideoState>('/api/video/default');
export interface OverlayOptions {
  keep_aspect: boolean;
  use_overlay: boolean;
  transparent: boolean;
  font_size: number;
}
export const setOverlay = (options: OverlayOptions) => api.post<VideoState>('/api/video/overlay', options);
export const setOverlayWidth = (text: string) => api.post<VideoState>('/api/video/overlay-width', { text });
export const setColour = (which: 'text' | 'background', colour: string) =>
  api.post<VideoState>('/api/video/colour', { which, colour });
export const setAlign = (align: 'Left' | 'Center' | 'Right') => api.post<VideoState>('/api/video/align', { align });
export const saveVideoSettings = () => api.post<VideoState>('/api/video/save');

// The video template box.
export const chooseVideoTemplate = (description: string) =>
  api.post<VideoState>('/api/video/template', { description });
export const updatePlacement = (height: string, width: string) =>
  api.post<VideoState>('/api/video/template/update', { height, width });
export const savePlacement = (height: string, width: string) =>
  api.post<VideoState>('/api/video/template/save', { height, width });
export const cancelPlacement = () => api.post<VideoState>('/api/video/template/cancel');

// Snapshots.
export const snapShot = () => api.post<VideoState>('/api/video/snapshot');
export const saveSnapshot = () => api.post<{ message: string; file: string; state: VideoState }>('/api/video/snapshot/save');
export const cancelSnapshot = () => api.post<VideoState>('/api/video/snapshot/cancel');
