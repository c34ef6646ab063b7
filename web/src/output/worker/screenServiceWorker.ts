// The output screen's service worker (served as /output-sw.js, registered by
// the output page for its own scope and for the rendered pages'). It keeps
// the screen's shell, the last rendered page and that page's pictures, so a
// screen reloaded while the console is away still shows its last page. Every
// request goes to the console first; the copy is used only when the console
// cannot be reached. Nothing else the browser loads is touched.
//
// Built on its own, without imports: a service worker is one classic script.
// The few worker types it needs are declared here, as the pages' build
// knows the window's types only.

interface WaitingEvent extends Event {
  waitUntil(done: Promise<unknown>): void;
}
interface ScreenFetchEvent extends WaitingEvent {
  readonly request: Request;
  respondWith(response: Promise<Response>): void;
}
interface ScreenMessageEvent extends WaitingEvent {
  readonly data: unknown;
}
interface WorkerScope {
  readonly location: Location;
  readonly clients: { claim(): Promise<void> };
  skipWaiting(): Promise<void>;
  addEventListener(type: 'install' | 'activate', listener: (event: WaitingEvent) => void): void;
  addEventListener(type: 'fetch', listener: (event: ScreenFetchEvent) => void): void;
  addEventListener(type: 'message', listener: (event: ScreenMessageEvent) => void): void;
}
const worker = self as unknown as WorkerScope;

const kCache = 'zeb-screen-v1';
// A navigation the console does not answer in this time is served from the copy.
const kNavigationPatience = 4000;

function isKept(url: URL): boolean {
  if (url.origin !== worker.location.origin) return false;
  const path = url.pathname;
  return (
    path === '/output' ||
    path === '/favicon.ico' ||
    path === '/render-start' ||
    path.startsWith('/assets/') ||
    path.startsWith('/render/') ||
    path.startsWith('/home-files/') ||
    path.startsWith('/ruffle/')
  );
}

function withPatience(request: Request): Promise<Response> {
  const fetched = fetch(request);
  if (request.mode !== 'navigate') return fetched;
  return Promise.race([
    fetched,
    new Promise<Response>((_, refuse) => setTimeout(() => refuse(new Error('no answer')), kNavigationPatience)),
  ]);
}

async function consoleFirst(event: ScreenFetchEvent): Promise<Response> {
  const request = event.request;
  const cache = await caches.open(kCache);
  let response: Response;
  try {
    response = await withPatience(request);
  } catch {
    const copy = (await cache.match(request)) ?? (await cache.match(request, { ignoreSearch: true }));
    return copy ?? Response.error();
  }
  // Whole answers only: a part of a video (206) cannot be kept. The copy is
  // written while the page already gets the answer.
  if (response.status === 200 && response.type === 'basic' && !request.headers.has('range'))
    event.waitUntil(cache.put(request, response.clone()).catch(() => {}));
  return response;
}

// The shell: the page and the scripts and styles it names.
async function keepShell(): Promise<void> {
  const cache = await caches.open(kCache);
  const page = await fetch('/output', { cache: 'no-store' });
  if (!page.ok) return;
  const html = await page.clone().text();
  await cache.put('/output', page);
  const assets = new Set<string>();
  for (const match of html.matchAll(/(?:src|href)="(\/assets\/[^"]+)"/g)) assets.add(match[1]);
  await Promise.all([...assets].map((asset) => cache.add(asset).catch(() => {})));
}

// Keeps page and files, and lets go of every other rendered page and picture.
async function keepOnly(page: string, files: string[]): Promise<void> {
  const cache = await caches.open(kCache);
  const wanted = new Set([new URL(page, worker.location.origin).href, ...files]);
  await Promise.all(
    [...wanted].map(async (file) => {
      if (!(await cache.match(file))) await cache.add(file).catch(() => {});
    }),
  );
  for (const request of await cache.keys()) {
    const path = new URL(request.url).pathname;
    const pageOrPicture = path.startsWith('/render/') || path.startsWith('/home-files/');
    if (pageOrPicture && !wanted.has(request.url)) await cache.delete(request);
  }
}

worker.addEventListener('install', (event) => {
  event.waitUntil(
    keepShell()
      .catch(() => {})
      .then(() => worker.skipWaiting()),
  );
});

worker.addEventListener('activate', (event) => {
  event.waitUntil(worker.clients.claim());
});

worker.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || !isKept(url)) return;
  event.respondWith(consoleFirst(event));
});

worker.addEventListener('message', (event) => {
  const data = event.data as { kind?: string; page?: unknown; files?: unknown } | null;
  if (data?.kind !== 'keep' || typeof data.page !== 'string' || !Array.isArray(data.files)) return;
  const files = data.files.filter((file): file is string => typeof file === 'string');
  event.waitUntil(keepOnly(data.page, files));
});

export {};
