import { useModemState } from './modemState';
import { modemStatusText } from './modemStatusTexts';

// The modem's part of the status line: connected with its signal, PIN
// needed, not answering or port not present, and since when; live from the
// console's "modem" notices. The error behind a failure is its tooltip.
export function ModemStatus() {
  const modem = useModemState();
  const state = modem.value;
  if (!state) return null;
  const tooltip = [state.port, state.detail].filter(Boolean).join(' - ');
  return (
    <span class={`modem-status modem-${state.state}`} aria-label="Modem status" title={tooltip || undefined}>
      {modemStatusText(state)}
    </span>
  );
}
