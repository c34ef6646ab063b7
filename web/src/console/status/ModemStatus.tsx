import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../api/events';
import { gsm, type ModemState } from '../../api/gsm';
import { modemStatusText } from './modemStatusTexts';

// The modem's part of the status line: connected with its signal, PIN
// needed, not answering or port not present, and since when; live from the
// console's "modem" notices. The error behind a failure is its tooltip.
export function ModemStatus() {
  const modem = useSignal<ModemState | null>(null);
  useEffect(() => {
    const load = async () => {
      try {
        modem.value = await gsm.modem();
      } catch {
        // Not logged in yet, or the console is restarting: the next notice or reconnection reads again.
      }
    };
    const stops = [subscribe('modem', () => void load()), onConnect(() => void load())];
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);

  const state = modem.value;
  if (!state) return null;
  const tooltip = [state.port, state.detail].filter(Boolean).join(' - ');
  return (
    <span class={`modem-status modem-${state.state}`} aria-label="Modem status" title={tooltip || undefined}>
      {modemStatusText(state)}
    </span>
  );
}
