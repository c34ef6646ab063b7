import { signal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import { campaigns, type RepliesState, type ReplyKind } from '../../../api/campaigns';
import { runAction } from '../../dialogs/runAction';
import { editQueue } from './editQueue';
import { TextBox } from './RiraZezaBox';
import { texts as all } from './texts';

const texts = all.replies;
const kinds: ReplyKind[] = ['authorised', 'disregard', 'banned'];

const state = signal<RepliesState | undefined>(undefined);
// The texts as typed while editing; answers of earlier keystrokes must not undo later ones.
const typed = signal<Record<ReplyKind, string> | undefined>(undefined);
const edits = editQueue();

async function load(): Promise<void> {
  try {
    state.value = await campaigns.replies();
    if (!state.value.editing) typed.value = undefined;
  } catch {
    // Locked again (the panel was left): the tab is not shown then.
  }
}

/** "Save": waits for the edits still on their way. */
async function commitReplies(): Promise<void> {
  if (!state.value?.editing) return;
  await edits.settled();
  await runAction(async () => (state.value = await campaigns.saveReplies()));
  typed.value = undefined;
}

// The "Outgoing SMS for received messages" box: the three replies the
// moderation actions send, each a switch and a text, with "Edit" and "Save".
export function RepliesBox() {
  useEffect(() => {
    const stops = [subscribe('replies', () => void load()), onConnect(() => void load())];
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);
  const s = state.value;
  if (!s) return null;
  const editing = s.editing;
  const textOf = (kind: ReplyKind) => typed.value?.[kind] ?? s.texts[kind];

  const edit = () => runAction(async () => (state.value = await campaigns.editReplies()));
  const setSwitch = (kind: ReplyKind, on: boolean) => {
    const switches = { ...s.switches, [kind]: on };
    state.value = { ...s, switches };
    edits.send(async () => (state.value = await campaigns.setReplySwitches(switches)));
  };
  const setText = (kind: ReplyKind, text: string) => {
    typed.value = { ...(typed.value ?? s.texts), [kind]: text };
    edits.send(async () => (state.value = await campaigns.setReplyText(kind, text)));
  };

  return (
    <fieldset class="campaign-box" aria-label={texts.box.trim()}>
      <legend>{texts.box}</legend>
      {kinds.map((kind) => (
        <div key={kind}>
          <label class="check">
            <input
              type="checkbox"
              checked={s.switches[kind]}
              disabled={!editing}
              onChange={(e) => setSwitch(kind, e.currentTarget.checked)}
            />
            {texts.kinds[kind].switch}
            {s.switches[kind] && textOf(kind) === '' && <span class="empty-warning">{all.emptyTextWarning}</span>}
          </label>
          <TextBox label={texts.kinds[kind].text} value={textOf(kind)} disabled={!editing} onInput={(text) => setText(kind, text)} />
        </div>
      ))}
      <div class="buttons start">
        <button type="button" disabled={editing} onClick={() => void edit()}>
          {texts.edit}
        </button>
        <button type="button" disabled={!editing} onClick={() => void commitReplies()}>
          {texts.save}
        </button>
      </div>
    </fieldset>
  );
}
