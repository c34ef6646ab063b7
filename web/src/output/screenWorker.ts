// The output screen's side of its service worker (worker/screenServiceWorker.ts).
// Browsers allow one only in a secure context: this PC (loopback) or HTTPS
// with a certificate the screen trusts; elsewhere the screen works without.
const kScript = '/output-sw.js';
// The screen's own page and the rendered pages it shows, with their pictures.
const kScopes = ['/output', '/render'];

export function registerScreenWorker(): void {
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
  for (const scope of kScopes) void navigator.serviceWorker.register(kScript, { scope }).catch(() => {});
}

/** Tells the worker which page (with which files) to keep for a reload without the console. */
export function keepForOffline(page: string, files: string[]): void {
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
  void navigator.serviceWorker.ready.then((registration) => {
    registration.active?.postMessage({ kind: 'keep', page, files });
  });
}
