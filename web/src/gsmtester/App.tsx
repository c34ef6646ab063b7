import { useSignal } from '@preact/signals';

import { tester, type TesterView } from '../api/gsmtester';
import { DialogHost } from '../console/dialogs/DialogHost';
import { confirm } from '../console/dialogs/dialogs';
import { act, useToolWindow } from '../toolpage/alerts';
import { liveState } from '../toolpage/liveState';
import { testerTexts as texts } from './texts';

const { state } = liveState('tester', tester.state);

function AutoSetup(props: { view: TesterView }) {
  const { view } = props;
  const checked = useSignal<string[]>([]);
  const toggle = (port: string, on: boolean) =>
    (checked.value = on ? [...checked.value, port] : checked.value.filter((p) => p !== port));
  const settings = view.modem_chosen ? view.settings : undefined;
  return (
    <fieldset>
      <legend>{texts.autoSetup}</legend>
      <div class="ports" role="group" aria-label={texts.selectPorts}>
        <p>{texts.selectPorts}</p>
        {view.ports.map((port) => (
          <label key={port}>
            <input
              type="checkbox"
              checked={checked.value.includes(port)}
              onChange={(event) => toggle(port, event.currentTarget.checked)}
            />{' '}
            {port}
          </label>
        ))}
      </div>
      <div class="buttons">
        <button
          type="button"
          disabled={!view.setup_enabled || checked.value.length === 0}
          onClick={() => void act(() => tester.runSetup(checked.value))}
        >
          {texts.runSetup}
        </button>
      </div>
      <p class="note" data-field="note">
        {view.note}
      </p>
      <ul class="list" role="listbox" aria-label={texts.modemList} aria-disabled={!view.modem_list_enabled}>
        {view.modem_list.map((line, index) => (
          <li
            key={`${index}-${line}`}
            role="option"
            aria-selected={false}
            onClick={() => view.modem_list_enabled && void act(() => tester.choose(index))}
          >
            {line}
          </li>
        ))}
      </ul>
      <h3>{texts.yourSettings}</h3>
      <dl class="info" aria-label={texts.yourSettings}>
        <dt>{texts.comPort}</dt>
        <dd data-field="port">{settings?.port ?? ''}</dd>
        <dt>{texts.bandrate}</dt>
        <dd data-field="baud_rate">{settings?.baud_rate ?? ''}</dd>
        <dt>{texts.dataBits}</dt>
        <dd data-field="data_bits">{settings?.data_bits ?? ''}</dd>
        <dt>{texts.parity}</dt>
        <dd data-field="parity">{settings?.parity ?? ''}</dd>
        <dt>{texts.stopBits}</dt>
        <dd data-field="stop_bits">{settings?.stop_bits ?? ''}</dd>
      </dl>
    </fieldset>
  );
}

function Inbox(props: { view: TesterView; testText: string }) {
  const { view } = props;
  const checked = useSignal<number[]>([]);
  const number = useSignal('');
  const toggle = (position: number, on: boolean) =>
    (checked.value = on ? [...checked.value, position] : checked.value.filter((p) => p !== position));
  const remove = async () => {
    if (!(await confirm(texts.confirmDelete))) return;
    const positions = checked.value;
    checked.value = [];
    await act(() => tester.remove(positions));
  };
  return (
    <fieldset>
      <legend>{texts.inbox}</legend>
      <label class="row">
        {texts.memory}
        <select
          value={view.memory}
          disabled={!view.memory_enabled}
          onChange={(event) => void act(() => tester.memory(event.currentTarget.value as 'SIM' | 'Phone'))}
        >
          <option value="SIM">SIM</option>
          <option value="Phone">Phone</option>
        </select>
      </label>
      <table class="inbox-table" aria-label={texts.inbox.trim()}>
        <thead>
          <tr>
            <th>{texts.select}</th>
            <th>{texts.from}</th>
            <th>{texts.message}</th>
            <th>{texts.time}</th>
          </tr>
        </thead>
        <tbody>
          {view.inbox.map((row) => (
            <tr key={row.position}>
              <td>
                <input
                  type="checkbox"
                  aria-label={`${texts.select} ${row.position}`}
                  checked={checked.value.includes(row.position)}
                  onChange={(event) => toggle(row.position, event.currentTarget.checked)}
                />
              </td>
              <td>{row.from}</td>
              <td>{row.message}</td>
              <td>{row.time}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <div class="buttons">
        <button type="button" disabled={!view.delete_enabled || checked.value.length === 0} onClick={() => void remove()}>
          {texts.deleteButton}
        </button>
      </div>
      <fieldset>
        <legend>{texts.outgoing}</legend>
        <label class="field">
          <span>{texts.recipient}</span>
          <input
            type="tel"
            disabled={!view.number_enabled}
            value={number.value}
            onInput={(event) => (number.value = event.currentTarget.value)}
          />
        </label>
        <label class="field">
          <span>{texts.textMessage}</span>
          <textarea readOnly rows={2} value={props.testText} />
        </label>
        <div class="buttons">
          <button type="button" disabled={!view.send_enabled} onClick={() => void act(() => tester.send(number.value))}>
            {view.send_caption}
          </button>
        </div>
        {view.sending_note && <p class="sending-note">{view.sending_note}</p>}
      </fieldset>
    </fieldset>
  );
}

export function App() {
  const current = state.value;
  useToolWindow(current);
  if (!current) return null;
  const { view } = current;
  return (
    <main class="tool">
      <h1 class="tool-banner">{current.heading}</h1>
      <label class="field">
        <span data-field="signal-label">{view.signal_label}</span>
        <progress aria-label={texts.signal} max={100} value={view.progress} />
      </label>
      <div class="tester-columns">
        <AutoSetup view={view} />
        <Inbox view={view} testText={current.test_text} />
      </div>
      <pre class="memo" aria-label={texts.log}>
        {view.log.join('\n')}
      </pre>
      <div class="status-bar" role="status" aria-label={texts.status}>
        <span>{view.status}</span>
      </div>
      <DialogHost />
    </main>
  );
}
