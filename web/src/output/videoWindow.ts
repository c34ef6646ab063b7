// The video window of the output screen. One screen is the capture kit:
// the one the console names as its capture screen, or while none is named
// any screen with a camera (the console takes the first that reports one).
// The capture screen opens the camera the console names, shows it as a window over the
// rendered page at the template's placement with the message overlay over
// it, lets the operator drag it while a placement is set up, and sends the
// console its devices, preview frames and snapshots. Everything it shows
// comes from the console's video state (GET /api/video, topic "video").
// Every other screen shows the same page without the video window and
// reports nothing, so a camera-less screen never turns the video off.

import { onConnect, subscribe } from '../api/events';
import {
  postPreview,
  postSnapshot,
  reportDevices,
  reportMoved,
  videoState,
  type QualityRange,
  type VideoState,
} from '../api/video';

// Sizes offered in "Output Size", up to what the device can give.
const commonSizes: [number, number][] = [
  [160, 120],
  [320, 240],
  [640, 480],
  [800, 600],
  [1024, 768],
  [1280, 720],
  [1280, 1024],
  [1920, 1080],
];
const qualityNames = ['brightness', 'contrast', 'hue', 'saturation'] as const;
const previewWidth = 320;
const previewEveryMs = 400;

type Capabilities = Record<string, { min?: number; max?: number; step?: number } | undefined> & {
  width?: { max?: number };
  height?: { max?: number };
};

function jpeg(canvas: HTMLCanvasElement, quality: number): Promise<Blob | null> {
  return new Promise((done) => canvas.toBlob(done, 'image/jpeg', quality));
}

function sizeText([width, height]: [number, number]): string {
  return `${width}x${height}`;
}

export class VideoWindow {
  private readonly box: HTMLDivElement;
  private readonly video: HTMLVideoElement;
  private readonly overlay: HTMLDivElement;
  private state: VideoState | null = null;
  private stream: MediaStream | null = null;
  private opened = ''; // "deviceId size" of the stream
  private opening = false;
  private sizes: [number, number][] = [];
  private defaults = new Map<string, number>(); // per device and setting: its value when first opened
  private applied = new Map<string, number>();
  private capturing = false;
  private drag: { x: number; y: number; left: number; top: number } | null = null;
  private position = { left: 0, top: 0 };

  constructor(
    host: HTMLElement,
    private readonly screen: string,
  ) {
    this.box = document.createElement('div');
    this.box.className = 'video-window';
    this.box.hidden = true;
    this.video = document.createElement('video');
    this.video.autoplay = true;
    this.video.muted = true;
    this.video.playsInline = true;
    this.overlay = document.createElement('div');
    this.overlay.className = 'video-overlay';
    this.box.append(this.video, this.overlay);
    host.appendChild(this.box);
    this.box.addEventListener('pointerdown', (event) => this.startDrag(event));
    this.box.addEventListener('pointermove', (event) => this.moveDrag(event));
    this.box.addEventListener('pointerup', (event) => this.endDrag(event));
  }

  start(): void {
    const reload = () => void videoState().then((state) => this.apply(state), () => {});
    subscribe('video', reload);
    onConnect(reload);
    navigator.mediaDevices?.addEventListener?.('devicechange', () => {
      if (this.captures()) void this.report();
    });
    window.setInterval(() => void this.sendPreview(), previewEveryMs);
  }

  private captures(): boolean {
    const chosen = this.state?.capture_screen;
    return !chosen || chosen === this.screen;
  }

  private async apply(state: VideoState): Promise<void> {
    const first = !this.state;
    this.state = state;
    if (!this.captures()) {
      this.close();
      return;
    }
    this.place();
    this.drawOverlay();
    if (state.running || state.active) await this.open();
    else this.close();
    if (state !== this.state) return; // a newer state took over meanwhile
    this.place();
    if (first && !this.stream) await this.report();
    this.applyQuality();
    if (state.snapshot_wanted) void this.snapshot();
  }

  private async cameras(): Promise<MediaDeviceInfo[]> {
    if (!navigator.mediaDevices?.enumerateDevices) return [];
    const list = async () =>
      (await navigator.mediaDevices.enumerateDevices()).filter((device) => device.kind === 'videoinput');
    const cameras = await list();
    // Names and ids come only once the page may use a camera: one short
    // opening asks for that (a kiosk grants it by its flags).
    if (!this.stream && cameras.length > 0 && !cameras[0].deviceId && navigator.mediaDevices.getUserMedia) {
      try {
        const probe = await navigator.mediaDevices.getUserMedia({ video: true, audio: false });
        probe.getTracks().forEach((track) => track.stop());
        return await list();
      } catch {
        return cameras;
      }
    }
    return cameras;
  }

  private async open(): Promise<void> {
    const state = this.state;
    if (!state || this.opening || !navigator.mediaDevices?.getUserMedia) return;
    this.opening = true;
    try {
      const cameras = await this.cameras();
      const camera = cameras[state.device];
      // Without a permission yet the list may hold no ids: the first opening asks for any camera.
      const wanted = this.sizes[state.size];
      const key = `${camera?.deviceId ?? ''} ${wanted ? sizeText(wanted) : ''}`;
      if (this.stream && key === this.opened) return;
      if (cameras.length > 0 && !camera) return this.close();
      this.close();
      const video: MediaTrackConstraints = camera?.deviceId ? { deviceId: { exact: camera.deviceId } } : {};
      if (wanted) Object.assign(video, { width: { ideal: wanted[0] }, height: { ideal: wanted[1] } });
      this.stream = await navigator.mediaDevices.getUserMedia({ video, audio: false });
      this.opened = key;
      this.applied.clear();
      this.video.srcObject = this.stream;
      await this.video.play().catch(() => {});
      await this.report();
    } catch {
      this.close();
      await this.report();
    } finally {
      this.opening = false;
    }
  }

  private close(): void {
    this.stream?.getTracks().forEach((track) => track.stop());
    this.stream = null;
    this.opened = '';
    this.video.srcObject = null;
    this.box.hidden = true;
  }

  private track(): MediaStreamTrack | undefined {
    return this.stream?.getVideoTracks()[0];
  }

  // What the console shows in its pickers and quality bars.
  private async report(): Promise<void> {
    const cameras = await this.cameras().catch(() => []);
    const names = cameras.map((camera, index) => camera.label || `Camera ${index + 1}`);
    const track = this.track();
    if (!track) {
      await reportDevices({ screen: this.screen, devices: names, sizes: [] }).catch(() => {});
      return;
    }
    const caps = (track.getCapabilities?.() ?? {}) as Capabilities;
    const settings = track.getSettings() as Record<string, number | string | undefined>;
    const width = Number(settings.width ?? this.video.videoWidth ?? 0);
    const height = Number(settings.height ?? this.video.videoHeight ?? 0);
    const maxWidth = caps.width?.max ?? width;
    const maxHeight = caps.height?.max ?? height;
    this.sizes = commonSizes.filter(([w, h]) => w <= maxWidth && h <= maxHeight);
    if (width && height && !this.sizes.some(([w, h]) => w === width && h === height)) this.sizes.push([width, height]);
    const device = String(settings.deviceId ?? '');
    const quality = qualityNames.map((name): QualityRange | null => {
      const range = caps[name];
      const current = settings[name];
      if (!range || typeof range.min !== 'number' || typeof range.max !== 'number' || typeof current !== 'number')
        return null;
      const key = `${device} ${name}`;
      if (!this.defaults.has(key)) this.defaults.set(key, current);
      return { min: range.min, max: range.max, step: range.step ?? 1, default: this.defaults.get(key)!, current };
    });
    await reportDevices({
      screen: this.screen,
      devices: names,
      sizes: this.sizes.map(sizeText),
      size: this.sizes.findIndex(([w, h]) => w === width && h === height),
      video_width: width,
      quality,
    }).catch(() => {});
  }

  private applyQuality(): void {
    const track = this.track();
    if (!track || !this.state) return;
    this.state.quality.forEach((bar) => {
      if (bar.value === null || !bar.supported || this.applied.get(bar.name) === bar.value) return;
      this.applied.set(bar.name, bar.value);
      void track.applyConstraints({ advanced: [{ [bar.name]: bar.value } as MediaTrackConstraintSet] }).catch(() => {});
    });
  }

  private place(): void {
    const state = this.state;
    if (!state) return;
    if (!this.drag) this.position = { left: state.placement.left, top: state.placement.top };
    const style = this.box.style;
    style.left = `${this.position.left}px`;
    style.top = `${this.position.top}px`;
    style.width = `${state.placement.width}px`;
    style.height = `${state.placement.height}px`;
    this.video.style.objectFit = state.keep_aspect ? 'contain' : 'fill';
    this.box.classList.toggle('movable', state.moves_window);
    this.box.hidden = !(state.active && this.stream);
  }

  private drawOverlay(): void {
    const state = this.state;
    if (!state) return;
    const o = state.overlay;
    this.overlay.hidden = !o.use || !o.text;
    this.overlay.textContent = o.text;
    const style = this.overlay.style;
    // The overlay's right edge in video pixels; none known yet spans the window.
    const widthShare = state.video_width > 0 && o.right > 0 ? Math.min(1, o.right / state.video_width) : 1;
    style.top = `${o.top}px`;
    style.width = `${widthShare * 100}%`;
    style.fontSize = `${o.font_px}px`;
    style.color = o.text_css;
    style.background = o.transparent ? 'transparent' : o.background_css;
    style.textAlign = o.align.toLowerCase();
  }

  private startDrag(event: PointerEvent): void {
    if (!this.state?.moves_window) return;
    this.drag = { x: event.clientX, y: event.clientY, left: this.position.left, top: this.position.top };
    this.box.setPointerCapture(event.pointerId);
    event.preventDefault();
  }

  private moveDrag(event: PointerEvent): void {
    if (!this.drag) return;
    this.position = {
      left: Math.round(this.drag.left + event.clientX - this.drag.x),
      top: Math.round(this.drag.top + event.clientY - this.drag.y),
    };
    this.box.style.left = `${this.position.left}px`;
    this.box.style.top = `${this.position.top}px`;
  }

  private endDrag(event: PointerEvent): void {
    if (!this.drag) return;
    this.moveDrag(event);
    this.drag = null;
    void reportMoved(this.position.left, this.position.top).catch(() => {});
  }

  private frame(width: number): HTMLCanvasElement | null {
    const { videoWidth, videoHeight } = this.video;
    if (!this.stream || !videoWidth || !videoHeight) return null;
    const canvas = document.createElement('canvas');
    canvas.width = Math.min(width, videoWidth);
    canvas.height = Math.round((canvas.width * videoHeight) / videoWidth);
    canvas.getContext('2d')?.drawImage(this.video, 0, 0, canvas.width, canvas.height);
    return canvas;
  }

  private sendingPreview = false;
  private async sendPreview(): Promise<void> {
    if (this.sendingPreview) return;
    const canvas = this.frame(previewWidth);
    if (!canvas) return;
    this.sendingPreview = true;
    try {
      const blob = await jpeg(canvas, 0.7);
      if (blob) await postPreview(blob);
    } catch {
      // The next tick tries again.
    } finally {
      this.sendingPreview = false;
    }
  }

  private async snapshot(): Promise<void> {
    if (this.capturing) return;
    const canvas = this.frame(Number.MAX_SAFE_INTEGER);
    if (!canvas) return;
    this.capturing = true;
    try {
      const blob = await jpeg(canvas, 0.92);
      if (blob) await postSnapshot(blob);
    } catch {
      // The operator presses "Snap Shot" again.
    } finally {
      this.capturing = false;
    }
  }
}
