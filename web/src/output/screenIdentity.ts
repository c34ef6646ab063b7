// This screen's id, kept in its browser so the console knows it again (and
// the name the operator gave it) after a reload or a restart.
const kKey = 'zeb-screen-id';

function newId(): string {
  const bytes = new Uint8Array(12);
  // getRandomValues works without a secure context, unlike randomUUID.
  crypto.getRandomValues(bytes);
  return 'screen-' + Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

export function screenId(): string {
  try {
    const kept = localStorage.getItem(kKey);
    if (kept && /^[A-Za-z0-9_-]{8,64}$/.test(kept)) return kept;
    const id = newId();
    localStorage.setItem(kKey, id);
    return id;
  } catch {
    // No storage (a locked-down kiosk): an id for this page's life.
    return newId();
  }
}
