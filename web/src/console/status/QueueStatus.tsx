import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../api/events';
import { moderation } from '../../api/moderation';
import { newestOnScreenAt, statusTexts as t } from './statusTexts';

interface QueueState {
  awaiting: number;
  stack: number;
  /** When the newest stack message reaches the screen (ms since the epoch), or null. */
  newestAt: number | null;
  stopped: boolean;
}

function clock(time: number): string {
  return new Date(time).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
}

// The queues' part of the status line: the awaiting and stack counts, and
// when the newest message of the stack reaches the screen at the current
// pace (a busy night's stack can run far behind the screen).
export function QueueStatus() {
  const state = useSignal<QueueState | null>(null);
  useEffect(() => {
    const load = async () => {
      try {
        const [counts, rotation] = await Promise.all([moderation.counts(), moderation.pickers()]);
        state.value = {
          awaiting: counts.awaiting,
          stack: counts.stack,
          newestAt: newestOnScreenAt(Date.now(), counts.stack, rotation.interval.ms, rotation.interval.next_ms),
          stopped: rotation.interval.next_ms === null,
        };
      } catch {
        // Not logged in yet, or the console is restarting: the next notice reads again.
      }
    };
    // A tick of the rotation re-renders the screen and changes the counts.
    const stops = ['counts', 'render'].map((topic) => subscribe(topic, () => void load()));
    stops.push(onConnect(() => void load()));
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);
  const s = state.value;
  if (!s) return null;
  let pace = '';
  if (s.stack === 0) pace = t.stackEmpty;
  else if (s.newestAt === null) pace = t.rotationStopped;
  else pace = t.newestAt(clock(s.newestAt), Math.round((s.newestAt - Date.now()) / 60_000));
  return (
    <span class="queue-status" aria-label="Queue status">
      {t.queues(s.awaiting, s.stack)} · {pace}
    </span>
  );
}
