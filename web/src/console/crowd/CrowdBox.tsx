import { signal, useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { crowd, type CrowdState } from '../../api/crowd';
import { onConnect, subscribe } from '../../api/events';
import { runAction } from '../dialogs/runAction';
import { crowdTexts as texts } from './crowdTexts';

// The rehearsal crowd beside the test phone: offered only while the virtual
// modem is in use, never on a venue's real modem.
const state = signal<CrowdState | null>(null);

async function load(): Promise<void> {
  try {
    state.value = await crowd.state();
  } catch {
    // The console is restarting; the event stream reconnects.
  }
}

export function CrowdBox() {
  const open = useSignal(false);
  const guests = useSignal('20');
  const perMinute = useSignal('30');
  useEffect(() => {
    const stops = ['crowd', 'gsm'].map((topic) => subscribe(topic, () => void load()));
    stops.push(onConnect(() => void load()));
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);

  const now = state.value;
  if (!now?.available && !now?.running) return null;
  const start = () =>
    runAction(async () => (state.value = await crowd.start(Number(guests.value), Number(perMinute.value))));
  const stop = () => runAction(async () => (state.value = await crowd.stop()));

  return (
    <aside class="crowd-box" aria-label={texts.box}>
      <button type="button" class="crowd-toggle" aria-expanded={open.value} onClick={() => (open.value = !open.value)}>
        {open.value ? texts.hide : texts.show}
        {now.running && !open.value && <span class="crowd-live"> ({now.sent})</span>}
      </button>
      {open.value && (
        <div class="crowd-body">
          <h3>{texts.box}</h3>
          <p class="note">{texts.intro}</p>
          <div class="crowd-fields">
            <label class="field">
              <span>{texts.guests}</span>
              <input type="number" min={1} max={900} value={guests.value} onInput={(e) => (guests.value = e.currentTarget.value)} />
            </label>
            <label class="field">
              <span>{texts.perMinute}</span>
              <input type="number" min={1} max={600} value={perMinute.value} onInput={(e) => (perMinute.value = e.currentTarget.value)} />
            </label>
          </div>
          <div class="buttons">
            <button type="button" onClick={() => void start()}>
              {texts.start}
            </button>
            <button type="button" disabled={!now.running} onClick={() => void stop()}>
              {texts.stop}
            </button>
          </div>
          <p class="crowd-count" role="status">
            {texts.count(now.sent, now.running)}
          </p>
          {now.stoppedBecause && <p class="note">{now.stoppedBecause}</p>}
          <p class="note">{texts.edit}</p>
        </div>
      )}
    </aside>
  );
}
