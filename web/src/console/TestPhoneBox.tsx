import { signal, useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../api/events';
import { testPhone, type TestPhoneSent } from '../api/gsm';
import { runAction } from './dialogs/runAction';
import { testPhoneTexts as texts } from './testPhoneTexts';
import './testPhone.css';

// The test phone: an operator rehearses a night without a modem. An SMS typed
// here arrives at the console from any number through the virtual modem, and
// the list shows what the console has sent through it.
const available = signal(false);
const sent = signal<TestPhoneSent[]>([]);

async function load(): Promise<void> {
  try {
    available.value = (await testPhone.status()).available;
    sent.value = available.value ? (await testPhone.sent()).sent : [];
  } catch {
    // The console is restarting; the event stream reconnects.
  }
}

export function TestPhoneBox() {
  const open = useSignal(false);
  const number = useSignal('+447700900123');
  const text = useSignal('');
  const note = useSignal('');
  // While an SMS waits in the modem's inbox for the console's next read
  // (which counts it in).
  const waiting = useSignal(false);
  useEffect(() => {
    const stops = ['gsm', 'testphone'].map((topic) => subscribe(topic, () => void load()));
    stops.push(
      subscribe('counts', () => {
        if (!waiting.value) return;
        waiting.value = false;
        note.value = texts.read;
      }),
    );
    stops.push(onConnect(() => void load()));
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);

  // Waiting from before the call: the console may read the SMS, and say so,
  // before the call's answer is here.
  const send = async () => {
    note.value = '';
    waiting.value = true;
    const ok = await runAction(() => testPhone.sms(number.value, text.value));
    if (!ok) {
      waiting.value = false;
      return;
    }
    text.value = '';
  };

  return (
    <aside class="test-phone" aria-label={texts.box}>
      <button type="button" class="test-phone-toggle" aria-expanded={open.value} onClick={() => (open.value = !open.value)}>
        {open.value ? texts.hide : texts.show}
      </button>
      {open.value && (
        <div class="test-phone-body">
          <h3>{texts.box}</h3>
          {!available.value && <p class="note">{texts.unavailable}</p>}
          <label class="field">
            <span>{texts.number}</span>
            <input type="tel" value={number.value} onInput={(event) => (number.value = event.currentTarget.value)} />
          </label>
          <label class="field">
            <span>{texts.text}</span>
            <textarea rows={3} value={text.value} onInput={(event) => (text.value = event.currentTarget.value)} />
          </label>
          <div class="buttons">
            <button type="button" disabled={!available.value} onClick={() => void send()}>
              {texts.send}
            </button>
          </div>
          {waiting.value && (
            <p class="note test-phone-waiting" role="status">
              <span class="spinner" aria-hidden="true" />
              {texts.sentNote}
            </p>
          )}
          {!waiting.value && note.value && <p class="note">{note.value}</p>}
          <h4>{texts.sent}</h4>
          <ul class="test-phone-sent" aria-label={texts.sent}>
            {sent.value.map((sms, index) => (
              <li key={index}>
                <span class="time">{sms.time}</span> <span class="number">{sms.number}</span>: {sms.text}
              </li>
            ))}
          </ul>
        </div>
      )}
    </aside>
  );
}
