// Whether this browser is a phone or tablet paired by QR code: its session
// reaches the message panel only, so the console shows that panel alone.
import { signal } from '@preact/signals';

import { loginState } from '../api/client';

export const pairedDevice = signal(false);

/** Asks the console once, before the page is drawn. */
export async function loadPairedDevice(): Promise<void> {
  try {
    pairedDevice.value = (await loginState()).paired === true;
  } catch {
    pairedDevice.value = false;
  }
}
