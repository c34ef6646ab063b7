import type { OutputState } from '../../api/output';
import { useOutputState } from './useOutputState';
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
  const state = useOutputState();
  if (!state.value) return null;
  return (
    <span class={`output-status output-${state.value.output_on === false ? 'off' : 'on'}`} aria-label="Output status">
      {describe(state.value)}
    </span>
  );
}
