// Captions of the status line's modem part.
import type { ModemState } from '../../api/gsm';

export const modemStatusTexts = {
  label: 'Modem',
  states: {
    no_port: 'no port chosen',
    checking: 'checking',
    connected: 'connected',
    no_network: 'no network',
    sim_full: 'SIM full',
    pin_needed: 'PIN needed',
    not_answering: 'not answering',
    not_present: 'port not present',
    lent: 'lent',
  } satisfies Record<ModemState['state'], string>,
  lentTo: (who: string) => `lent to ${who}`,
  signal: (percent: number) => (percent >= 0 ? `signal ${percent}%` : 'signal N/A'),
  since: (time: string) => `since ${time}`,
};

/** "Modem: connected, signal 74% (since 21:04:10)". */
export function modemStatusText(modem: ModemState): string {
  const t = modemStatusTexts;
  let text = `${t.label}: ${modem.state === 'lent' && modem.lent_to ? t.lentTo(modem.lent_to) : t.states[modem.state]}`;
  // "30 of 30 messages on the SIM", or that it refuses deletes.
  if (modem.state === 'sim_full' && modem.detail) text += `, ${modem.detail}`;
  if (modem.state === 'connected' || modem.state === 'no_network') text += `, ${t.signal(modem.signal)}`;
  if (modem.since) text += ` (${t.since(modem.since)})`;
  return text;
}
