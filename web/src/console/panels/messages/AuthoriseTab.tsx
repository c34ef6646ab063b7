import { useSignal } from '@preact/signals';
import type { TargetedKeyboardEvent } from 'preact';
import { useLayoutEffect } from 'preact/hooks';

import { moderation, type QueueRow } from '../../../api/moderation';
import type { WordListName } from '../../../api/wordfilter';
import { confirm, showMessage } from '../../dialogs/dialogs';
import { clearWordFields, quickWords, wordDrafts } from '../../stores/wordFilterStore';
import { MessageGrid } from './MessageGrid';
import { awaiting, awaitingQueue } from '../../stores/moderationStore';
import { runAction } from '../../dialogs/runAction';
import { texts } from './texts';

type Action = 'authorise' | 'disregard' | 'ban';

// About what three lines of the message templates hold at their smallest
// width; a longer text is flagged, since the screen cuts it after three lines.
const kLongMessage = 160;

// The "Authorise Messages" tab: the awaiting queue, the current message with
// its editable text, the three moderation actions and the quick entry into
// the word filter, whose every change also shows in the "Word Filter" tab's
// field of the same list. "Authorise" is the default button: Enter
// authorises (also from the message editor) unless the focus is on another
// button or in a word field, where Enter adds the word.
export function AuthoriseTab() {
  // The message shown as current. The page takes the first row only while it
  // shows none (at the start, after its own action); when the row shown
  // vanishes (another page acted on it) no row is current until the operator
  // picks one, so Enter never acts on a message he has not seen.
  const selectedId = useSignal<number | undefined>(undefined);
  // The operator's text for one message; dropped when another becomes current.
  const draft = useSignal<{ id: number; text: string } | undefined>(undefined);
  // What the last word added was: a field cleared without a word said would
  // leave the operator guessing.
  const wordNote = useSignal('');

  const rows = awaiting.value;
  const following = selectedId.value === undefined;
  const current: QueueRow | undefined = following ? rows[0] : rows.find((row) => row.id === selectedId.value);
  const gone = !following && !current;
  const text = draft.value && current && draft.value.id === current.id ? draft.value.text : (current?.msg ?? '');

  useLayoutEffect(() => {
    if (following && current) selectedId.value = current.id;
    if (gone) draft.value = undefined;
  }, [following, current?.id, gone]);

  const act = async (action: Action) => {
    if (!current) {
      await showMessage(texts.authorise.selectFirst);
      return;
    }
    // A ban cannot be taken back from here: ask first, naming the user.
    if (action === 'ban' && !(await confirm(texts.authorise.banQuestion(current.user)))) return;
    const id = current.id;
    const edited = draft.value?.id === id ? draft.value.text : undefined;
    const done = await runAction(() =>
      action === 'authorise'
        ? moderation.authorise(id, edited)
        : action === 'disregard'
          ? moderation.disregard(id)
          : moderation.ban(id),
    );
    if (done) {
      // The queue is read again from its first row.
      selectedId.value = undefined;
      draft.value = undefined;
      awaiting.value = awaiting.value.filter((row) => row.id !== id);
    }
  };

  const typeWord = (list: WordListName, text: string) => {
    quickWords[list].value = text;
    wordDrafts[list].value = text;
  };
  const addWord = async (list: WordListName) => {
    const word = quickWords[list].value;
    if (!word.trim()) return;
    const done = await runAction(() =>
      list === 'safe' ? moderation.addSafeWord(word) : moderation.addFilteredWord(word),
    );
    if (!done) return;
    clearWordFields(list);
    wordNote.value = texts.authorise.wordAdded(list, word.trim());
  };

  const onKeyDown = (event: TargetedKeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.isComposing) return;
    const target = event.target as HTMLElement;
    if (target.closest('button, select, [data-own-enter]')) return;
    event.preventDefault();
    void act('authorise');
  };

  return (
    <div class="authorise-tab" onKeyDown={onKeyDown}>
      <div class="grid-box">
        <MessageGrid
          label={texts.authorise.grid}
          rows={rows}
          paging={awaitingQueue}
          currentId={current?.id}
          onSelect={(row) => (selectedId.value = row.id)}
        />
      </div>
      <div class="authorise-panel">
        <div class="current-sender" aria-label="Current message sender">
          {texts.authorise.user}
          <span class="sender-name">{current?.user ?? ''}</span> <span class="sender-time">{current?.time ?? ''}</span>
        </div>
        {gone && (
          <p class="note" role="status">
            {texts.authorise.gone}
          </p>
        )}
        <label class="field">
          <span>{texts.authorise.editHint}</span>
          <textarea
            name="MsgDBMemo"
            rows={3}
            value={text}
            disabled={!current}
            onInput={(event) => {
              if (current) draft.value = { id: current.id, text: event.currentTarget.value };
            }}
          />
        </label>
        {[...text].length > kLongMessage && (
          <p class="note long-message" role="note">
            {texts.authorise.long}
          </p>
        )}
        <div class="buttons start">
          <button type="button" class="default" onClick={() => void act('authorise')}>
            {texts.authorise.authorise}
          </button>
          <button type="button" onClick={() => void act('disregard')}>
            {texts.authorise.disregard}
          </button>
          <button type="button" class="danger" onClick={() => void act('ban')}>
            {texts.authorise.ban}
          </button>
        </div>
        <div class="word-fields">
          <WordField
            caption={texts.authorise.safeWord}
            name="SafeWord1"
            value={quickWords.safe.value}
            onInput={(value) => typeWord('safe', value)}
            onAdd={() => void addWord('safe')}
          />
          <WordField
            caption={texts.authorise.filteredWord}
            name="swearword1"
            value={quickWords.filtered.value}
            onInput={(value) => typeWord('filtered', value)}
            onAdd={() => void addWord('filtered')}
          />
        </div>
        {wordNote.value && (
          <p class="note" role="status">
            {wordNote.value}
          </p>
        )}
      </div>
    </div>
  );
}

function WordField(props: {
  caption: string;
  name: string;
  value: string;
  onInput: (value: string) => void;
  onAdd: () => void;
}) {
  return (
    <div class="field word-field" data-own-enter>
      <label for={props.name}>{props.caption}</label>
      <div class="inline">
        <input
          id={props.name}
          name={props.name}
          value={props.value}
          onInput={(event) => props.onInput(event.currentTarget.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              props.onAdd();
            }
          }}
        />
        <button type="button" aria-label={`${props.caption}: ${texts.authorise.add}`} onClick={props.onAdd}>
          {texts.authorise.add}
        </button>
      </div>
    </div>
  );
}
