// The screen's estimate of how far its own clock is from the console's: a few
// round trips to GET /api/output/clock, of which the quickest counts (its
// answer was read closest to the middle of the trip). Screens switch pages at
// the console's time, so screens with wrong clocks still switch together.
import { serverClock } from '../api/output';

const kSamples = 4;

let offset = 0; // server time minus local time, ms
let roundTrip: number | null = null; // the last measured, ms

export async function measureClockOffset(): Promise<void> {
  let best: { trip: number; offset: number } | undefined;
  for (let i = 0; i < kSamples; ++i) {
    const sent = Date.now();
    let now: number;
    try {
      now = (await serverClock()).now;
    } catch {
      return; // keep the last estimate
    }
    const received = Date.now();
    const trip = received - sent;
    if (!best || trip < best.trip) best = { trip, offset: now - (sent + received) / 2 };
  }
  if (best) {
    offset = best.offset;
    roundTrip = best.trip;
  }
}

/** The last round trip to the console measured (ms), null before the first. */
export function lastRoundTrip(): number | null {
  return roundTrip;
}

/** A round trip the page timed besides (its report to the console). */
export function noteRoundTrip(trip: number): void {
  roundTrip = trip;
}

/** The local time (Date.now() scale) of a moment on the console's clock. */
export function localTimeOf(serverTime: number): number {
  return serverTime - offset;
}
