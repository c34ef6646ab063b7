import { signal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { busyCount } from './dialogs';
import { texts } from './texts';

/** Set by the engine's code when the console reports itself busy. */
export const consoleBusy = signal(false);

// The console's busy cursor, with a small note in the corner.
export function BusyIndicator() {
  const busy = busyCount.value > 0 || consoleBusy.value;
  useEffect(() => {
    document.documentElement.classList.toggle('is-busy', busy);
  }, [busy]);
  if (!busy) return null;
  return (
    <div class="busy" role="status" aria-live="polite">
      <span class="spinner" aria-hidden="true" />
      {texts.busy}
    </div>
  );
}
