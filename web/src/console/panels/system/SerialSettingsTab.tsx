import { effect, useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { gsm, type ConnectionOutcome, type SerialForm } from '../../../api/gsm';
import { showMessage } from '../../dialogs/dialogs';
import { runAction } from '../../dialogs/runAction';
import {
  followSerial,
  isModemFraming,
  portCaption,
  reloadSerial,
  serialForm,
  serialState,
  venueNumberKeyAllowed,
  withoutLetters,
} from './serialStore';
import { serialTexts as texts } from './serialTexts';
import { SimPinBox } from './SimPinBox';
import './serial.css';

// The "GSM Modem" tab: the serial port and its framing, the venue number,
// "Save Settings", "Test Connection" with what the modem reports, and the
// SIM's PIN when the SIM asks for it.
export function SerialSettingsTab() {
  useEffect(() => followSerial(), []);
  // The bar shows the strength while the test's message is up, then 0.
  const barWhileShown = useSignal<number | null>(null);
  const otherPort = useSignal('');
  const state = serialState.value;
  const form = serialForm.value;
  if (!state || !form) return <div class="serial-settings" />;

  const set = (change: Partial<SerialForm>) => (serialForm.value = { ...form, ...change });
  const save = () =>
    void runAction(async () => {
      serialState.value = await gsm.save(form);
      serialForm.value = serialState.value.form;
    });
  const test = async () => {
    const before = state.test.outcome?.id ?? 0;
    if (!(await runAction(async () => (serialState.value = await gsm.test(form))))) return;
    const outcome = await nextOutcome(before);
    if (!outcome.message) return;
    barWhileShown.value = outcome.signal;
    await showMessage(outcome.message, outcome.success ? 'information' : 'error');
    barWhileShown.value = null;
  };

  const f = state.test.fields;
  const bar = barWhileShown.value ?? f.signal_bar;
  // A path the operator named is offered until the console lists it itself.
  const ports = state.port_list.map((entry) => ({ value: entry.name, caption: portCaption(entry, texts.notPresent) }));
  if (form.port && !state.port_list.some((entry) => entry.name === form.port)) {
    ports.push({ value: form.port, caption: form.port });
  }
  const framingUsed = isModemFraming(form, state.modem_framing);
  const warnFraming = !framingUsed || state.unused_framing !== '';
  return (
    <div class="serial-settings">
      <section class="serial-group" aria-label={texts.group}>
        <h3>{texts.group}</h3>
        <Choice label={texts.port} value={form.port} choices={ports} onChange={(port) => set({ port })} />
        <div class="other-port">
          <label class="field">
            <span>{texts.otherPort}</span>
            <input
              type="text"
              value={otherPort.value}
              placeholder="/dev/…"
              onInput={(event) => (otherPort.value = event.currentTarget.value)}
            />
          </label>
          <button
            type="button"
            disabled={!otherPort.value.trim()}
            onClick={() => {
              set({ port: otherPort.value.trim() });
              otherPort.value = '';
            }}
          >
            {texts.usePort}
          </button>
        </div>
        <Choice label={texts.speed} value={form.speed} choices={plain(state.speeds)} onChange={(speed) => set({ speed })} />
        <Choice
          label={texts.dataBits}
          value={form.data_bits}
          choices={plain(state.data_bits_choices)}
          onChange={(data_bits) => set({ data_bits })}
        />
        <Choice
          label={texts.parity}
          value={form.parity}
          choices={plain(state.parities)}
          onChange={(parity) => set({ parity })}
        />
        <Choice
          label={texts.stopBits}
          value={form.stop_bits}
          choices={plain(state.stop_bits_choices)}
          onChange={(stop_bits) => set({ stop_bits })}
        />
        <p class={warnFraming ? 'framing-note warning' : 'framing-note'}>
          {texts.framingNote}
          {!framingUsed && ` ${texts.framingWarning}`}
          {state.unused_framing && ` ${texts.unusedFraming(state.unused_framing)}`}
        </p>
        <label class="field">
          <span>{texts.number}</span>
          <input
            type="text"
            value={form.number}
            onKeyDown={(event) => {
              if (!event.ctrlKey && !event.metaKey && !venueNumberKeyAllowed(event.key)) event.preventDefault();
            }}
            onInput={(event) => {
              const kept = withoutLetters(event.currentTarget.value);
              event.currentTarget.value = kept;
              set({ number: kept });
            }}
          />
        </label>
        <label class="check">
          <input
            type="checkbox"
            checked={form.pin_check}
            onChange={(event) => set({ pin_check: event.currentTarget.checked })}
          />
          {texts.pinCheck}
        </label>
        <div class="buttons start">
          <button type="button" onClick={save}>
            {texts.save}
          </button>
          <button type="button" disabled={!state.test.enabled || state.test.running} onClick={() => void test()}>
            {state.test.caption}
          </button>
        </div>
      </section>
      <section class="serial-group" aria-label={texts.testGroup}>
        <h3>{texts.testGroup}</h3>
        <Shown label={texts.manufacturer} value={f.manufacturer} />
        <Shown label={texts.model} value={f.model} />
        <Shown label={texts.smsc} value={f.smsc} />
        <Shown label={texts.imei} value={f.imei} />
        <Shown label={texts.sendDelay} value={f.send_delay} />
        <Shown label={texts.sendRetry} value={f.send_retry} />
        <Shown label={texts.timeout} value={f.timeout} />
        <div class="field">
          <span>{f.signal_label}</span>
          <progress max={100} value={bar} aria-label={texts.signalBar} />
        </div>
      </section>
      <SimPinBox />
    </div>
  );
}

interface ChoiceEntry {
  value: string;
  caption: string;
}

const plain = (values: string[]): ChoiceEntry[] => values.map((value) => ({ value, caption: value }));

function Choice(props: { label: string; value: string; choices: ChoiceEntry[]; onChange: (value: string) => void }) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <select value={props.value} onChange={(event) => props.onChange(event.currentTarget.value)}>
        <option value="" />
        {props.choices.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.caption}
          </option>
        ))}
      </select>
    </label>
  );
}

function Shown(props: { label: string; value: string }) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <input type="text" readOnly value={props.value} />
    </label>
  );
}

// The test runs on the console's modem worker; its outcome arrives with a
// "gsm" notice (and is read again every second in case one was missed).
function nextOutcome(before: number): Promise<ConnectionOutcome> {
  return new Promise((resolve) => {
    const timer = setInterval(() => void reloadSerial(), 1000);
    const stop = effect(() => {
      const test = serialState.value?.test;
      if (test && !test.running && test.outcome && test.outcome.id > before) {
        clearInterval(timer);
        queueMicrotask(() => stop());
        resolve(test.outcome);
      }
    });
  });
}
