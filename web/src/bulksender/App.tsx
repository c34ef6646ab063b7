import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { bulk, type BulkView, type DateSearch } from '../api/bulksender';
import { DialogHost } from '../console/dialogs/DialogHost';
import { TabStrip } from '../console/widgets/TabStrip';
import { act, useToolWindow } from '../toolpage/alerts';
import { liveState } from '../toolpage/liveState';
import { LogsTab } from './LogsTab';
import { bulkTexts as texts } from './texts';

const { state, reload } = liveState('bulk', bulk.state);

const characters = (text: string) => Array.from(text).length;

function SendTab(props: { view: BulkView; maxLength: number }) {
  const { view } = props;
  const message = useSignal(view.message);
  const messageVersion = useSignal(view.message_version);
  const search = useSignal<DateSearch>(view.date_search);
  // A selection sets the box; typing in it is the operator's own.
  if (view.message_version !== messageVersion.value) {
    messageVersion.value = view.message_version;
    message.value = view.message;
  }
  const locked = !view.selection_enabled;
  const setSearch = (change: Partial<DateSearch>) => (search.value = { ...search.value, ...change });
  const session = view.sessions.includes(view.session_picker) ? view.session_picker : '';
  const group = view.groups.includes(view.group_picker) ? view.group_picker : '';

  return (
    <div>
      {/* First on the page: after a crash it is what the operator comes back for. */}
      {(view.resume_note || view.resume_available) && (
        <div class="unfinished-run">
          {view.resume_note && (
            <p class="note" role="note" aria-label={texts.unfinishedRun}>
              {view.resume_note}
            </p>
          )}
          {view.resume_available && (
            <button type="button" disabled={view.sending} onClick={() => void act(bulk.resume)}>
              {texts.resume(view.resume_remaining)}
            </button>
          )}
        </div>
      )}
      <fieldset disabled={locked}>
        <legend>{texts.sessionGroup}</legend>
        <div class="row">
          <select
            aria-label={texts.sessionPicker}
            value={session}
            onChange={(event) => void act(() => bulk.selectSession(event.currentTarget.value, search.value))}
          >
            <option value="" disabled>
              {texts.selectSession}
            </option>
            {view.sessions.map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
          <label>
            <input
              type="checkbox"
              checked={search.value.enabled}
              onChange={(event) => setSearch({ enabled: event.currentTarget.checked })}
            />{' '}
            {texts.enableDateSearch}
          </label>
          <label>
            <input
              type="radio"
              name="date-field"
              checked={search.value.field === 'joined'}
              onChange={() => setSearch({ field: 'joined' })}
            />{' '}
            {texts.dateJoined}
          </label>
          <label>
            <input
              type="radio"
              name="date-field"
              checked={search.value.field === 'lastused'}
              onChange={() => setSearch({ field: 'lastused' })}
            />{' '}
            {texts.dateLastUsed}
          </label>
        </div>
        <div class="row">
          <label>
            {texts.startDate}{' '}
            <input type="date" value={search.value.from} onInput={(event) => setSearch({ from: event.currentTarget.value })} />
          </label>
          <label>
            {texts.endDate}{' '}
            <input type="date" value={search.value.to} onInput={(event) => setSearch({ to: event.currentTarget.value })} />
          </label>
          <button type="button" onClick={() => void act(() => bulk.updateDateSearch(search.value))}>
            {texts.updateDateSearch}
          </button>
        </div>
      </fieldset>

      <fieldset disabled={locked}>
        <legend>{texts.groupGroup}</legend>
        <select
          aria-label={texts.groupPicker}
          value={group}
          disabled={view.groups.length === 0}
          onChange={(event) => void act(() => bulk.selectGroup(event.currentTarget.value))}
        >
          <option value="" disabled>
            {texts.selectGroup}
          </option>
          {view.groups.map((name) => (
            <option key={name} value={name}>
              {name}
            </option>
          ))}
        </select>
      </fieldset>

      <fieldset>
        <legend>{texts.details}</legend>
        <p class="numbers-found">{view.numbers_found}</p>
        <dl class="info" aria-label="Modem">
          <dt>{texts.manufacturer}</dt>
          <dd data-field="manufacturer">{view.modem.manufacturer}</dd>
          <dt>{texts.model}</dt>
          <dd data-field="model">{view.modem.model}</dd>
          <dt>{texts.smsc}</dt>
          <dd data-field="smsc">{view.modem.smsc}</dd>
          <dt>{texts.imei}</dt>
          <dd data-field="imei">{view.modem.imei}</dd>
          <dt>{texts.imsi}</dt>
          <dd data-field="imsi">{view.modem.imsi}</dd>
        </dl>
        <label class="field">
          <span>{texts.signal}</span>
          <meter aria-label={texts.signal} min={0} max={100} value={view.signal} />
        </label>
        <label class="field">
          <span>{texts.message}</span>
          <textarea
            rows={4}
            maxLength={props.maxLength}
            disabled={locked}
            value={message.value}
            onInput={(event) => (message.value = event.currentTarget.value)}
          />
        </label>
        <progress aria-label={texts.progress} max={Math.max(view.progress_max, 1)} value={view.progress} />
        <div class="buttons">
          <button type="button" disabled={!view.abort_enabled} onClick={() => void act(bulk.abort)}>
            {texts.abort}
          </button>
          <button type="button" disabled={!view.send_enabled} onClick={() => void act(() => bulk.send(message.value))}>
            {texts.send}
          </button>
        </div>
      </fieldset>

      <div class="status-bar" role="status" aria-label={texts.statusBar}>
        <span data-panel="0">{view.status}</span>
        <span data-panel="1">{texts.chars(characters(message.value), props.maxLength)}</span>
        <span data-panel="2">{view.counts}</span>
        <span data-panel="3">{view.abort_note}</span>
      </div>
    </div>
  );
}

export function App() {
  const tab = useSignal('send');
  useEffect(() => {
    void bulk.refresh().finally(reload);
  }, []);
  const current = state.value;
  useToolWindow(current);
  if (!current) return null;
  // The log list is read again when the tab opens and after each run.
  const logsKey = `${tab.value}|${current.view.sending}|${current.view.counts}`;

  return (
    <main class="tool">
      <h1 class="tool-banner">{current.banner}</h1>
      <TabStrip
        label={texts.tabs}
        current={tab.value}
        onSelect={(key) => (tab.value = key)}
        tabs={[
          { key: 'send', caption: texts.sendTab, content: <SendTab view={current.view} maxLength={current.max_length} /> },
          { key: 'logs', caption: texts.logsTab, content: <LogsTab refreshKey={logsKey} /> },
        ]}
      />
      <DialogHost />
    </main>
  );
}
