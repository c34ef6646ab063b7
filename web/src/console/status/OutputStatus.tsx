import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../api/events';
import { currentOutput, type OutputState } from '../../api/output';
import { shownTemplate, statusTexts as t } from './statusTexts';

function describe(state: OutputState): string {
  if (state.output_on === false) return t.outputOff;
  if (state.panel === 'bluff' && state.shown) return t.outputOn(t.showPlayer);
  if (state.url) return t.outputOn(shownTemplate(state.url));
  return t.outputOn(t.startScreen);
}

// The output's part of the status line: on or off, and what the screen
// shows (the template folder of the page, the show player, the start screen).
export function OutputStatus() {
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
  if (!state.value) return null;
  return (
    <span class={`output-status output-${state.value.output_on === false ? 'off' : 'on'}`} aria-label="Output status">
      {describe(state.value)}
    </span>
  );
}
