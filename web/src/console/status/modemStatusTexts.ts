// Captions of the status line's modem part.
import type { ModemState } from '../../api/gsm';

export const modemStatusTexts = {
  label: 'Modem',
  states: {
    no_port: 'no port chosen',
    checking: 'checking',
    connected: 'connected',
    pin_needed: 'PIN needed',
    not_answering: 'not answering',
    not_present: 'port not present',
  } satisfies Record<ModemState['state'], string>,
  signal: (percent: number) => (percent >= 0 ? `signal ${percent}%` : 'signal N/A'),
  since: (time: string) => `since ${time}`,
};

/** "Modem: connected, signal 74% (since 21:04:10)". */
export function modemStatusText(modem: ModemState): string {
  const t = modemStatusTexts;
  let text = `${t.label}: ${t.states[modem.state]}`;
  if (modem.state === 'connected') text += `, ${t.signal(modem.signal)}`;
  if (modem.since) text += ` (${t.since(modem.since)})`;
  return text;
}
