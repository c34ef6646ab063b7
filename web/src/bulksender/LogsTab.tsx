import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { bulk, type SendLog } from '../api/bulksender';
import { bulkTexts as texts } from './texts';

// The "   Logs   " tab: the send logs, newest first, and the values of the
// one selected. A file that has gone since the list was read is dropped.
export function LogsTab(props: { refreshKey: string }) {
  const names = useSignal<string[]>([]);
  const selected = useSignal('');
  const log = useSignal<SendLog | null>(null);

  const loadList = async () => {
    try {
      names.value = (await bulk.logs()).logs;
    } catch {
      // Shown again at the next change.
    }
  };
  useEffect(() => void loadList(), [props.refreshKey]);

  const choose = async (name: string) => {
    selected.value = name;
    try {
      log.value = await bulk.log(name);
    } catch {
      log.value = null;
      await loadList();
    }
  };

  return (
    <div class="logs-tab">
      <ul class="list" role="listbox" aria-label={texts.logFiles}>
        {names.value.map((name) => (
          <li key={name} role="option" aria-selected={name === selected.value} onClick={() => void choose(name)}>
            {name}
          </li>
        ))}
      </ul>
      {log.value && (
        <dl class="info" aria-label={selected.value}>
          <dt>{texts.selectedSession}</dt>
          <dd data-field="session">{log.value.session}</dd>
          <dt>{texts.numbersInList}</dt>
          <dd data-field="total">{log.value.total}</dd>
          <dt>{texts.sentCount}</dt>
          <dd data-field="sent">{log.value.sent}</dd>
          <dt>{texts.failedCount}</dt>
          <dd data-field="failed">{log.value.failed}</dd>
        </dl>
      )}
      {log.value && (
        <label class="field">
          <span>{texts.messageSent}</span>
          <textarea readOnly rows={3} value={log.value.message} />
        </label>
      )}
      {log.value && log.value.failures.length > 0 && (
        <label class="field">
          <span>{texts.failures}</span>
          <textarea readOnly rows={3} value={log.value.failures.join('\n')} />
        </label>
      )}
    </div>
  );
}
