import { signal, useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import { campaigns, type Tag, type TagFields, type TagsState } from '../../../api/campaigns';
import { confirm } from '../../dialogs/dialogs';
import { runAction } from '../../dialogs/runAction';
import { editQueue } from './editQueue';
import { lettersAndDigits, refuseOtherKeys, texts as all } from './texts';

const texts = all.tags;

// The tag fields as typed: limits stay text until they are sent.
interface Form {
  castWORD: string;
  Active: boolean;
  Reply: string;
  ReplyLimit: string;
  ChanceWin: boolean;
  ChanceWinLimit: string;
  NoWinReply: string;
}

const state = signal<TagsState>({ tags: [], mode: 'browsing', draft: null, active_tags: [] });
const form = signal<Form | undefined>(undefined);
const edits = editQueue();

function formOf(tag: Tag): Form {
  return {
    ...tag,
    ReplyLimit: String(tag.ReplyLimit),
    ChanceWinLimit: String(tag.ChanceWinLimit),
  };
}

function fieldsOf(f: Form): TagFields {
  const limit = (text: string) => (text.trim() === '' ? null : Number(text));
  return { ...f, ReplyLimit: limit(f.ReplyLimit), ChanceWinLimit: limit(f.ChanceWinLimit) };
}

async function load(): Promise<void> {
  try {
    state.value = await campaigns.tags();
    // A reload while a tag is being edited shows that edit again.
    if (state.value.draft && !form.value) form.value = formOf(state.value.draft);
    if (!state.value.draft) form.value = undefined;
  } catch {
    // Locked again (the panel was left): the tab is not shown then.
  }
}

/** "Save": waits for the edits still on their way. */
async function commitTag(): Promise<void> {
  if (!form.value) return;
  await edits.settled();
  await runAction(async () => (state.value = await campaigns.saveTag()));
  form.value = undefined;
}

// The "riraZEZA" box: the grid of tag words and the fields of the current
// row, with "Add", "Edit", "Save", "Cancel" and "Delete".
export function RiraZezaBox() {
  useEffect(() => {
    const stops = [subscribe('tags', () => void load()), onConnect(() => void load())];
    void load();
    // An edit left open stays on the console: it is shown again here, and
    // saved when the console closes.
    return () => stops.forEach((stop) => stop());
  }, []);
  const selected = useSignal<number | undefined>(undefined);
  const { tags } = state.value;
  const current = tags.find((tag) => tag.id === selected.value) ?? tags[0];
  const editing = form.value !== undefined;
  const shown: Form | undefined = form.value ?? (current ? formOf(current) : undefined);

  const begin = async (start: () => Promise<TagsState>) => {
    if (await runAction(async () => (state.value = await start()))) {
      if (state.value.draft) form.value = formOf(state.value.draft);
    }
  };
  const change = (patch: Partial<Form>) => {
    if (!form.value) return;
    const next = { ...form.value, ...patch };
    form.value = next;
    edits.send(async () => (state.value = await campaigns.changeTag(fieldsOf(next))));
  };
  const cancel = async () => {
    await edits.settled();
    form.value = undefined;
    await runAction(async () => (state.value = await campaigns.cancelTag()));
  };
  const remove = async () => {
    if (!current || !(await confirm(texts.deleteQuestion))) return;
    await runAction(async () => (state.value = await campaigns.deleteTag(current.id)));
  };

  const f = shown ?? formOf({ id: 0, castWORD: '', Active: false, Reply: '', ReplyLimit: 0, RepliesSend: 0,
    ChanceWin: false, ChanceWinLimit: 0, ChanceWinRepliesSend: 0, NoWinReply: '' });
  const winFields = editing && f.ChanceWin;
  return (
    <fieldset class="campaign-box" aria-label={texts.box}>
      <legend>{texts.box}</legend>
      <div class="grid-box">
        <table class="grid" aria-label={texts.grid} aria-disabled={editing}>
          <thead>
            <tr>
              <th>{texts.column}</th>
            </tr>
          </thead>
          <tbody>
            {tags.map((tag) => (
              <tr
                key={tag.id}
                aria-selected={tag.id === current?.id}
                class={tag.id === current?.id ? 'current' : undefined}
                onClick={() => {
                  if (!editing) selected.value = tag.id;
                }}
              >
                <td>{tag.castWORD}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <label class="check">
        <input type="checkbox" checked={f.Active} disabled={!editing} onChange={(e) => change({ Active: e.currentTarget.checked })} />
        {texts.active}
        {editing && f.Active && f.Reply === '' && <span class="empty-warning">{all.emptyTextWarning}</span>}
      </label>
      <label class="field">
        <span>{texts.word}</span>
        <input
          type="text"
          value={f.castWORD}
          disabled={!editing}
          onKeyDown={refuseOtherKeys}
          onInput={(e) => {
            const word = lettersAndDigits(e.currentTarget.value);
            e.currentTarget.value = word;
            change({ castWORD: word });
          }}
        />
      </label>
      <TextBox label={texts.reply} value={f.Reply} disabled={!editing} onInput={(Reply) => change({ Reply })} />
      <LimitField label={texts.replyLimit} value={f.ReplyLimit} disabled={!editing} onInput={(ReplyLimit) => change({ ReplyLimit })} />
      <label class="check">
        <input type="checkbox" checked={f.ChanceWin} disabled={!editing} onChange={(e) => change({ ChanceWin: e.currentTarget.checked })} />
        {texts.chanceWin}
        {editing && f.ChanceWin && f.NoWinReply === '' && <span class="empty-warning">{all.emptyTextWarning}</span>}
      </label>
      <LimitField label={texts.winLimit} value={f.ChanceWinLimit} disabled={!winFields} onInput={(ChanceWinLimit) => change({ ChanceWinLimit })} />
      <TextBox label={texts.noWinReply} value={f.NoWinReply} disabled={!winFields} onInput={(NoWinReply) => change({ NoWinReply })} />
      <div class="buttons start">
        <button type="button" disabled={editing} onClick={() => void begin(campaigns.addTag)}>
          {texts.add}
        </button>
        <button type="button" disabled={editing || !current} onClick={() => current && void begin(() => campaigns.editTag(current.id))}>
          {texts.edit}
        </button>
        <button type="button" disabled={!editing} onClick={() => void commitTag()}>
          {texts.save}
        </button>
        <button type="button" disabled={!editing} onClick={() => void cancel()}>
          {texts.cancel}
        </button>
        <button type="button" disabled={editing || !current} onClick={() => void remove()}>
          {texts.delete}
        </button>
      </div>
    </fieldset>
  );
}

/** A reply text of at most 160 characters with its "Chars left" counter. */
export function TextBox(props: { label: string; value: string; disabled: boolean; onInput: (text: string) => void }) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <textarea
        value={props.value}
        disabled={props.disabled}
        onInput={(e) => {
          const text = [...e.currentTarget.value].slice(0, all.limit).join('');
          e.currentTarget.value = text;
          props.onInput(text);
        }}
      />
      <span class="chars-left">{all.charsLeft(props.value)}</span>
    </label>
  );
}

function LimitField(props: { label: string; value: string; disabled: boolean; onInput: (text: string) => void }) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <input
        type="text"
        inputMode="numeric"
        value={props.value}
        disabled={props.disabled}
        onInput={(e) => {
          const digits = e.currentTarget.value.replace(/[^0-9]/g, '');
          e.currentTarget.value = digits;
          props.onInput(digits);
        }}
      />
      <span class="hint">{texts.noLimit}</span>
    </label>
  );
}
