// What the modem settings and the SMS grids show, kept up to date from the
// console's "gsm" notices while the panel is open, and the panel's own
// unsaved choices.
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { gsm, type PortEntry, type SerialForm, type SerialState, type SmsGrids } from '../../../api/gsm';

export const serialState = signal<SerialState | null>(null);
export const smsGrids = signal<SmsGrids>({
  header: ['User Number', 'MSG'],
  queue: [],
  queue_count: 0,
  sent: [],
  failed: [],
});
/** The panel's choices; null until the first read fills them. */
export const serialForm = signal<SerialForm | null>(null);

async function load(): Promise<void> {
  try {
    const state = await gsm.serial();
    serialState.value = state;
    serialForm.value ??= state.form;
    smsGrids.value = await gsm.grids();
  } catch {
    // Locked again (the panel was left): the tab is not shown then.
  }
}

/** Reads the state now. */
export const reloadSerial = load;

/** Follows the console's changes until the returned stop is called. */
export function followSerial(): () => void {
  const stops = [subscribe('gsm', () => void load()), onConnect(() => void load())];
  void load();
  return () => stops.forEach((stop) => stop());
}

/** The venue number field's key filter: the letters A-Z and a-z cannot be typed. */
export function venueNumberKeyAllowed(key: string): boolean {
  return !/^[A-Za-z]$/.test(key);
}

/** The port list's caption for an entry: a link shows the device it names now, a missing port says so. */
export function portCaption(entry: PortEntry, notPresent: string): string {
  const device = entry.device ? ` (${entry.device.replace(/^\/dev\//, '')})` : '';
  return `${entry.name}${device}${entry.present ? '' : ` (${notPresent})`}`;
}

/** True when the form's framing is the one the modem driver uses (an empty choice does not count). */
export function isModemFraming(form: SerialForm, framing: SerialState['modem_framing']): boolean {
  const is = (value: string, wanted: string) => value === '' || value === wanted;
  return is(form.data_bits, framing.data_bits) && is(form.parity, framing.parity) && is(form.stop_bits, framing.stop_bits);
}

/** What is left of a pasted or dropped text once the letters are out. */
export function withoutLetters(text: string): string {
  return text.replace(/[A-Za-z]/g, '');
}
