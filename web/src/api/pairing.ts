// Pairing a phone or tablet by QR code (docs/api.md, "Pairing").
import { api } from './client';

export interface PairingLink {
  url: string;
  /** The QR code's rows of modules, '1' dark. */
  qr: string[];
  valid_seconds: number;
  /** SHA-256 of the certificate a device must trust, "AB:CD:...". */
  fingerprint: string;
  /** Where the venue authority's certificate downloads; null for the venue's own. */
  certificate: string | null;
}

export interface PairedDevice {
  id: number;
  name: string;
  address: string;
  /** Milliseconds since 1970. */
  paired_at: number;
  seen_seconds_ago: number;
}

export const pairing = {
  newLink: () => api.post<PairingLink>('/api/pairing/link'),
  devices: () => api.get<{ devices: PairedDevice[] }>('/api/pairing/devices').then((r) => r.devices),
  revoke: (id: number) => api.post<{ devices: PairedDevice[] }>('/api/pairing/devices/revoke', { id }).then((r) => r.devices),
  redeem: (token: string) => api.post<{ ok: boolean }>('/api/pairing/redeem', { token }),
};
