// Calls of ZebGsmTester's page (docs/api.md, /api/tester/). Every change is
// announced with the topic "tester"; the page then reads the state again.
import { api } from './client';
import type { ToolAlert } from './toolAlerts';

export interface InboxRow {
  /** Position (from 1) in the read. */
  position: number;
  from: string;
  message: string;
  time: string;
}

export interface TesterView {
  ports: string[];
  scanning: boolean;
  setup_enabled: boolean;
  modem_list: string[];
  modem_list_enabled: boolean;
  note: string;
  progress: number;
  signal_label: string;
  settings: { port: string; baud_rate: number; data_bits: number; parity: string; stop_bits: string };
  modem_chosen: boolean;
  memory: 'SIM' | 'Phone';
  memory_enabled: boolean;
  inbox: InboxRow[];
  delete_enabled: boolean;
  send_caption: string;
  send_enabled: boolean;
  number_enabled: boolean;
  /** "" when hidden. */
  sending_note: string;
  log: string[];
  status: string;
}

export interface TesterState {
  title: string;
  heading: string;
  test_text: string;
  view: TesterView;
  alerts: ToolAlert[];
}

export const tester = {
  state: () => api.get<TesterState>('/api/tester/state'),
  runSetup: (ports: string[]) => api.post<unknown>('/api/tester/setup', { ports }),
  choose: (index: number) => api.post<unknown>('/api/tester/choose', { index }),
  memory: (memory: 'SIM' | 'Phone') => api.post<unknown>('/api/tester/memory', { memory }),
  send: (number: string) => api.post<unknown>('/api/tester/send', { number }),
  remove: (positions: number[]) => api.post<unknown>('/api/tester/delete', { positions }),
};
