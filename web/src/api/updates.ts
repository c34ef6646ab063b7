// Calls of System Setup's update server group (right "system"): the three
// settings the console's update check and zebupdatemanager both read.
import { api } from './client';

export interface UpdateSettings {
  /** Base address of the update server (https), "" for no update check. */
  server: string;
  /** A CA file to trust for it instead of the system's, "" for the system's. */
  ca_file: string;
  /** The publisher's public key (base64), "" when none is set. */
  public_key: string;
}

export const updates = {
  settings: () => api.get<UpdateSettings>('/api/system/updates'),
  /** Writes the fields given; all are checked before any is written. */
  save: (changes: Partial<UpdateSettings>) => api.post<UpdateSettings>('/api/system/updates', changes),
};
