// A reload of one kind of state for a store: answers may overtake each
// other, so only the newest call's answer is shown.
export function loader<T>(load: () => Promise<T>, show: (value: T) => void): () => Promise<void> {
  let latest = 0;
  return async () => {
    const call = ++latest;
    try {
      const value = await load();
      if (call === latest) show(value);
    } catch {
      // A failed reload keeps what is shown; the next notice tries again.
    }
  };
}
