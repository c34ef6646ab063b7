// The pages' one subscription to the console's server-sent events
// (GET /api/events). Components subscribe to a topic and get each notice's
// data; the EventSource is opened with the first subscription and reconnects
// by itself. Topics are listed in docs/api.md.

export type Listener = (data: unknown) => void;

const listeners = new Map<string, Set<Listener>>();
const connectListeners = new Set<() => void>();
let source: EventSource | undefined;

function parse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

function ensureOpen(): EventSource {
  if (source) return source;
  source = new EventSource('/api/events');
  // Each (re)connection may have missed notices: let pages reload what they show.
  source.addEventListener('open', () => connectListeners.forEach((listener) => listener()));
  return source;
}

function listen(eventSource: EventSource, topic: string): void {
  eventSource.addEventListener(topic, (event) => {
    const data = parse((event as MessageEvent<string>).data);
    listeners.get(topic)?.forEach((listener) => listener(data));
  });
}

/** Calls listener with the data of every notice of topic; returns the unsubscribe. */
export function subscribe(topic: string, listener: Listener): () => void {
  const eventSource = ensureOpen();
  let set = listeners.get(topic);
  if (!set) {
    set = new Set();
    listeners.set(topic, set);
    listen(eventSource, topic);
  }
  set.add(listener);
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
