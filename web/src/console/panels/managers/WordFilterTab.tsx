import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { wordFilter, type WordListName, type WordRow } from '../../../api/wordfilter';
import { currentPanel } from '../../panelState';
import { runAction } from '../../dialogs/runAction';
import { clearWordFields, followWordFilter, loadWordFilter, wordDrafts, wordFilterState } from '../../stores/wordFilterStore';
import { wordFilterTexts as texts } from './wordFilterTexts';
import './wordFilter.css';

// The "Word Filter" tab: the filtered words, masked with "*" in every
// incoming message, and the safe words that stay readable around them, each
// with its field, "Add" and "Remove"; and the "Word Filter Enabled" box,
// ticked at every start of the console.
export function WordFilterTab() {
  useEffect(() => followWordFilter(), []);
  // The tab is mounted with the page, while the panel is still locked and the
  // lists cannot be read, and misses the notices of changes made meanwhile
  // (a word added on the moderation screen): read them whenever it comes to front.
  const shown = currentPanel.value === 'managers';
  useEffect(() => {
    if (shown) void loadWordFilter();
  }, [shown]);
  const state = wordFilterState.value;

  const setEnabled = (enabled: boolean) =>
    void runAction(async () => (wordFilterState.value = await wordFilter.setEnabled(enabled)));

  return (
    <div class="word-filter">
      <div class="word-lists">
        <WordListBox list="filtered" rows={state.filtered} />
        <WordListBox list="safe" rows={state.safe} />
      </div>
      <label class="check">
        <input
          type="checkbox"
          checked={state.enabled}
          onChange={(event) => setEnabled(event.currentTarget.checked)}
        />
        {texts.enabled}
      </label>
    </div>
  );
}

function WordListBox(props: { list: WordListName; rows: WordRow[] }) {
  const captions = texts[props.list];
  const draft = wordDrafts[props.list];
  const selected = useSignal<string | undefined>(undefined);

  const add = async () => {
    const word = draft.value;
    if (!word.trim()) return;
    if (await runAction(async () => (wordFilterState.value = await wordFilter.add(props.list, word))))
      clearWordFields(props.list);
  };
  const remove = async () => {
    const word = selected.value;
    if (!word) return;
    if (await runAction(async () => (wordFilterState.value = await wordFilter.remove(props.list, word))))
      selected.value = undefined;
  };

  return (
    <section class="word-list" aria-label={captions.group}>
      <h3>{captions.group}</h3>
      <div class="word-entry">
        <label class="field">
          <span>{captions.field}</span>
          <input
            type="text"
            value={draft.value}
            onInput={(event) => (draft.value = event.currentTarget.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') void add();
            }}
          />
        </label>
        <button type="button" onClick={() => void add()}>
          {texts.add}
        </button>
      </div>
      <div class="grid-box">
        <table class="grid" aria-label={captions.grid}>
          <thead>
            <tr>
              <th>{texts.columns.word}</th>
              <th>{texts.columns.added}</th>
            </tr>
          </thead>
          <tbody>
            {props.rows.map((row) => (
              <tr
                key={row.word}
                aria-selected={row.word === selected.value}
                class={row.word === selected.value ? 'current' : undefined}
                onClick={() => (selected.value = row.word)}
              >
                <td>{row.word}</td>
                <td>{row.added}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div class="buttons start">
        <button type="button" onClick={() => void remove()}>
          {texts.remove}
        </button>
      </div>
    </section>
  );
}
