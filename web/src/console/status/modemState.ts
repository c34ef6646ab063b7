// The modem's state as the console reports it, live from its "modem"
// notices, for the status line and the GSM Modem tab's PIN box.
import { useSignal, type Signal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../api/events';
import { gsm, type ModemState } from '../../api/gsm';

/** Null until the first answer; read again at every notice and reconnection. */
export function useModemState(): Signal<ModemState | null> {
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
  return modem;
}
