// Calls of the rehearsal crowd: simulated guests texting through the test
// phone (the virtual modem only). Changes are announced with the topic
// "crowd".
import { api } from './client';

export interface CrowdState {
  /** The test phone works: the virtual modem is in use. */
  available: boolean;
  running: boolean;
  guests: number;
  perMinute: number;
  /** SMS sent since the last Start. */
  sent: number;
  /** Why the crowd stopped by itself; empty when it did not. */
  stoppedBecause: string;
}

export const crowd = {
  state: () => api.get<CrowdState>('/api/crowd'),
  start: (guests: number, perMinute: number) => api.post<CrowdState>('/api/crowd/start', { guests, perMinute }),
  stop: () => api.post<CrowdState>('/api/crowd/stop', {}),
};
