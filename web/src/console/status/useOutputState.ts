import { useSignal, type Signal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../api/events';
import { currentOutput, type OutputState } from '../../api/output';

// What the output screen shows, kept current by the "render" notice (and
// read again after a reconnection); null until first read.
export function useOutputState(): Signal<OutputState | null> {
  const state = useSignal<OutputState | null>(null);
  useEffect(() => {
    const load = () =>
      currentOutput().then(
        (next) => (state.value = next),
        () => {},
      );
    const stops = [
      subscribe('render', (data) => {
        if (data && typeof data === 'object' && 'version' in data) state.value = data as OutputState;
        else void load();
      }),
      onConnect(() => void load()),
    ];
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);
  return state;
}
