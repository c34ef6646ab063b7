// Calls of the GSM link: the System Setup panel's serial settings, "Test
// Connection" and the SMS grids (right "system"), the modem's state for the
// status line, and the test phone. Changes are announced with the topic
// "gsm", the modem's state with "modem", the test phone's own with
// "testphone".
import { api } from './client';

/** The panel's choices, each as a value of its list ("" = none). */
export interface SerialForm {
  port: string;
  speed: string;
  data_bits: string;
  parity: string;
  stop_bits: string;
  /** The venue number field. */
  number: string;
  /** "Disable PIN status check". */
  pin_check: boolean;
}

export interface ConnectionFields {
  manufacturer: string;
  model: string;
  smsc: string;
  imei: string;
  /** Seconds, as decimals ("1.5"). */
  send_delay: string;
  timeout: string;
  send_retry: string;
  signal_label: string;
  signal_bar: number;
}

export interface ConnectionOutcome {
  /** One more for every finished test. */
  id: number;
  success: boolean;
  /** "Connection successful", the error text, or "" when the modem was not ready. */
  message: string;
  /** The signal bar's value while the message is shown. */
  signal: number;
}

export interface PortEntry {
  name: string;
  /** False for the chosen port while it is missing (unplugged, renumbered). */
  present: boolean;
  /** For a link (a by-id name, a udev rule's name), the device it names now; else "". */
  device: string;
}

export interface SerialState {
  ports: string[];
  port_list: PortEntry[];
  speeds: string[];
  data_bits_choices: string[];
  parities: string[];
  stop_bits_choices: string[];
  /** The only framing the modem driver uses; Save and Test refuse others. */
  modem_framing: { data_bits: string; parity: string; stop_bits: string };
  /** Stored framing values that do not run ("DataBits 4, Parity Even"), until a save; else "". */
  unused_framing: string;
  form: SerialForm;
  /** The record the modem workers use. */
  in_use: { port: string; baud_rate: number; data_bits: number; parity: string; stop_bits: string };
  polling: boolean;
  test: {
    enabled: boolean;
    running: boolean;
    /** "Test Connection", or "Please Wait..." while the test runs. */
    caption: string;
    fields: ConnectionFields;
    outcome: ConnectionOutcome | null;
  };
}

export interface SmsRow {
  number: string;
  text: string;
  /** Why it was not sent (the failed list only). */
  error?: string;
  /** A row of the queue that was tried: its id for retry and remove. */
  id?: number;
  tries?: number;
  /** When the next try is due ("YYYY-MM-DD HH:MM:SS.mmm"); "" for at once or given up. */
  next_try?: string;
  /** An hour of tries went by: it waits for the operator. */
  given_up?: boolean;
}

export interface SmsGrids {
  /** "User Number", "MSG". */
  header: [string, string];
  /** SendMsgGrid: waiting SMS, oldest first (the oldest goes next). */
  queue: SmsRow[];
  queue_count: number;
  /** SMSSentGrid: the SMS the modem took this run. */
  sent: SmsRow[];
  /** The SMS that failed and are not sent yet (tried again, or given up), each with its error. */
  failed: SmsRow[];
}

export type ModemStateName =
  | 'no_port'
  | 'checking'
  | 'connected'
  | 'no_network'
  | 'sim_full'
  | 'pin_needed'
  | 'not_answering'
  | 'not_present'
  | 'lent';

export interface ModemState {
  state: ModemStateName;
  /** Percent; negative when not known. */
  signal: number;
  /** "hh:nn:ss" of the last change; "" without a port. */
  since: string;
  port: string;
  /** The error behind a failure state; the count of a full SIM. */
  detail: string;
  /** The SIM's message store as the last poll counted it. */
  sim: { used: number; size: number } | null;
  /** Who has the port while it is lent ("the bulk sender"); "" otherwise. */
  lent_to: string;
  /** The SIM's PIN as the GSM Modem tab shows it; never the PIN itself. */
  pin: PinState;
}

export interface PinState {
  /** The SIM asks for its PIN (not for a PUK or another code). */
  asked: boolean;
  /** An entered PIN waits for the next poll to try it. */
  pending: boolean;
  /** A PIN is kept, and entered by the console whenever the SIM asks. */
  kept: boolean;
  /** The last PIN tried was refused; it is never tried again. */
  refused: boolean;
  /** PINs the SIM refused this run (three lock it). */
  refused_count: number;
}

export const gsm = {
  serial: () => api.get<SerialState>('/api/system/serial'),
  /** "Save Settings". */
  save: (form: SerialForm) => api.post<SerialState>('/api/system/serial/save', form),
  /** "Test Connection": answers at once; the outcome follows in serial(). */
  test: (form: SerialForm) => api.post<SerialState>('/api/system/serial/test', form),
  grids: () => api.get<SmsGrids>('/api/system/sms'),
  /** An SMS not sent: tried again now. */
  retrySms: (id: number) => api.post<{ ok: boolean }>('/api/system/sms/retry', { id }),
  /** An SMS not sent: leaves the queue unsent. */
  removeSms: (id: number) => api.post<{ ok: boolean }>('/api/system/sms/remove', { id }),
  /** The status line's modem state (no right needed). */
  modem: () => api.get<ModemState>('/api/gsm/modem'),
  /** The SIM's PIN, tried at once; keep: the console enters it whenever the SIM asks. */
  enterPin: (pin: string, keep: boolean) => api.post<ModemState>('/api/gsm/pin', { pin, keep }),
  /** The kept PIN is removed. */
  forgetPin: () => api.post<ModemState>('/api/gsm/pin/forget', {}),
};

export interface TestPhoneSent {
  number: string;
  text: string;
  /** "dd/mm/yyyy hh:nn:ss". */
  time: string;
}

export const testPhone = {
  status: () => api.get<{ available: boolean }>('/api/testphone'),
  /** stored is always true: the SMS is in the virtual modem's inbox when this answers. */
  sms: (number: string, text: string) => api.post<{ stored: boolean }>('/api/testphone/sms', { number, text }),
  sent: () => api.get<{ sent: TestPhoneSent[] }>('/api/testphone/sent'),
};
