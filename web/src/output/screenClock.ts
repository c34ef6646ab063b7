// The screen's estimate of how far its own clock is from the console's:
// round trips to GET /api/output/clock, of which the quickest counts (its
// answer was read closest to the middle of the trip, so its error is at most
// half of it). Screens switch pages at the console's time, so screens with
// wrong clocks still switch together. A busy machine makes trips slow: a
// few samples apart at connection, then one with every report, and a
// quicker one replaces the estimate (an old one is replaced in any case, as
// clocks drift).
import { serverClock } from '../api/output';

const kSamples = 8;
const kSampleSpacing = 50; // ms between the samples at connection
const kEstimateLife = 10 * 60_000;

interface Estimate {
  trip: number;
  offset: number; // server time minus local time, ms
  at: number; // when taken, local ms
}

let best: Estimate | undefined;
let roundTrip: number | null = null; // the last measured, ms

function consider(sample: Estimate): void {
  if (!best || sample.trip <= best.trip || sample.at - best.at > kEstimateLife) best = sample;
}

async function sampleOnce(): Promise<boolean> {
  const sent = Date.now();
  let now: number;
  try {
    now = (await serverClock()).now;
  } catch {
    return false; // keep the last estimate
  }
  const received = Date.now();
  roundTrip = received - sent;
  consider({ trip: roundTrip, offset: now - (sent + received) / 2, at: received });
  return true;
}

/** At connection: kSamples round trips, a moment apart. */
export async function measureClockOffset(): Promise<void> {
  let quickest: number | null = null;
  for (let i = 0; i < kSamples; ++i) {
    if (i > 0) await new Promise((next) => setTimeout(next, kSampleSpacing));
    if (!(await sampleOnce())) return;
    quickest = Math.min(quickest ?? Infinity, roundTrip!);
  }
  roundTrip = quickest;
}

/** One more sample (with each report), which replaces the estimate when quicker. */
export async function refineClockOffset(): Promise<void> {
  await sampleOnce();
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
  return serverTime - (best?.offset ?? 0);
}
