// The pages' one subscription to the console's server-sent events
// (GET /api/events). Components subscribe to a topic and get each notice's
// data; the EventSource is opened with the first subscription. When the
// stream fails it is opened again after a pause that grows from one to
// fifteen seconds, so a console that is stopped for a while is found again
// without the page being reloaded (a browser gives up on its own after some
// failures). Topics are listed in docs/api.md.

export type Listener = (data: unknown) => void;

const listeners = new Map<string, Set<Listener>>();
const connectListeners = new Set<() => void>();
let source: EventSource | undefined;
let retryTimer: ReturnType<typeof setTimeout> | undefined;
let pause = 0;

const kFirstPause = 1000;
const kLongestPause = 15000;

function parse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

function listen(eventSource: EventSource, topic: string): void {
  eventSource.addEventListener(topic, (event) => {
    const data = parse((event as MessageEvent<string>).data);
    listeners.get(topic)?.forEach((listener) => listener(data));
  });
}

function reopenLater(): void {
  source?.close();
  source = undefined;
  if (retryTimer !== undefined) return;
  pause = pause === 0 ? kFirstPause : Math.min(pause * 2, kLongestPause);
  retryTimer = setTimeout(() => {
    retryTimer = undefined;
    ensureOpen();
  }, pause);
}

function ensureOpen(): void {
  if (source || retryTimer !== undefined) return;
  const opened = new EventSource('/api/events');
  source = opened;
  // Each (re)connection may have missed notices: let pages reload what they show.
  opened.addEventListener('open', () => {
    pause = 0;
    connectListeners.forEach((listener) => listener());
  });
  opened.addEventListener('error', () => {
    if (source === opened) reopenLater();
  });
  for (const topic of listeners.keys()) listen(opened, topic);
}

/** Calls listener with the data of every notice of topic; returns the unsubscribe. */
export function subscribe(topic: string, listener: Listener): () => void {
  let set = listeners.get(topic);
  if (!set) {
    set = new Set();
    listeners.set(topic, set);
    if (source) listen(source, topic);
  }
  set.add(listener);
  ensureOpen();
  return () => {
    set.delete(listener);
  };
}

/** Calls listener whenever the stream (re)connects. */
export function onConnect(listener: () => void): () => void {
  connectListeners.add(listener);
  ensureOpen();
  return () => {
    connectListeners.delete(listener);
  };
}
