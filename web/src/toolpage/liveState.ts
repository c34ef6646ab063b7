import { signal, type Signal } from '@preact/signals';

import { onConnect, subscribe } from '../api/events';

// A tool page's state, read again after every notice of its topic. Notices
// come in bursts during a run: one read at a time, and one more after it
// when notices arrived meanwhile.
export function liveState<T>(topic: string, read: () => Promise<T>): { state: Signal<T | undefined>; reload: () => void } {
  const state = signal<T | undefined>(undefined);
  let reading = false;
  let again = false;
  const reload = () => {
    if (reading) {
      again = true;
      return;
    }
    reading = true;
    read()
      .then((value) => (state.value = value))
      .catch(() => {
        // The program is restarting; the event stream reconnects.
      })
      .finally(() => {
        reading = false;
        if (again) {
          again = false;
          reload();
        }
      });
  };
  subscribe(topic, reload);
  onConnect(reload);
  return { state, reload };
}
