import { useSignal } from '@preact/signals';

import { chat } from '../../../api/chat';
import { runAction } from '../../dialogs/runAction';
import { chatState } from './chatStore';
import { texts } from './texts';

const t = texts.log;

// One of the operator's two ID fields with its "Go" button; the field is
// emptied once the console has taken the ID.
function BlockField(props: { caption: string; blocked: boolean }) {
  const id = useSignal('');
  const go = async () => {
    if (await runAction(() => chat.adminBlock(id.value, props.blocked))) id.value = '';
  };
  return (
    <form
      class="chat-block"
      onSubmit={(event) => {
        event.preventDefault();
        void go();
      }}
    >
      <label class="field">
        <span>{props.caption}</span>
        <input inputMode="numeric" value={id.value} onInput={(event) => (id.value = event.currentTarget.value)} />
      </label>
      <button type="submit" aria-label={`${t.go}: ${props.caption}`}>
        {t.go}
      </button>
    </form>
  );
}

// "Logs and Stats": this run's chat log, growing as guests chat, the
// operator's block and un-block by ID, and a note of the guests' commands.
export function ChatLogTab() {
  const rows = chatState.value?.log ?? [];
  return (
    <div class="chat-log">
      <div class="chat-log-grid">
        <table class="grid" aria-label={t.grid}>
          <thead>
            <tr>
              <th>{t.activity}</th>
              <th>{t.time}</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row, i) => (
              <tr key={i} title={row.message || undefined}>
                <td>{row.activity}</td>
                <td>{row.time}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div class="chat-side">
        <BlockField caption={t.block} blocked={true} />
        <BlockField caption={t.unblock} blocked={false} />
        <section class="chat-help" aria-label={t.help}>
          <dl>
            {t.commands.map(([command, meaning]) => (
              <div key={command}>
                <dt>{command}</dt>
                <dd>{meaning}</dd>
              </div>
            ))}
          </dl>
        </section>
      </div>
    </div>
  );
}
