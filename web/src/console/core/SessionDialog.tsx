import { useSignal } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';

import { core, type SessionState } from '../../api/core';
import { showMessage } from '../dialogs/dialogs';
import { Modal } from '../dialogs/Modal';
import { texts as all } from './texts';

const texts = all.session;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// The session dialog: pick a session name from the list or type a new one.
// "Set" takes the typed name when there is one, else the list's choice.
export function SessionDialog(props: { session: SessionState; onClosed: () => void }) {
  const choices = useSignal(props.session.choices);
  const choice = useSignal(props.session.choices[0] ?? '');
  const typed = useSignal('');
  const busy = useSignal(false);
  const edit = useRef<HTMLInputElement>(null);
  useEffect(() => edit.current?.focus(), []);

  const run = async (work: () => Promise<void>) => {
    if (busy.value) return;
    busy.value = true;
    try {
      await work();
    } catch (error) {
      await showMessage(errorText(error), 'error');
    } finally {
      busy.value = false;
    }
  };

  const set = () =>
    run(async () => {
      await core.setSession(typed.value, choice.value);
      props.onClosed();
    });
  const remove = () =>
    run(async () => {
      const next = await core.removeSession(choice.value);
      choices.value = next.choices;
      choice.value = next.choices[0] ?? '';
    });
  const close = () =>
    run(async () => {
      await core.closeSessionDialog();
      props.onClosed();
    });

  return (
    <Modal title={texts.title}>
      <form
        class="session-dialog"
        onSubmit={(event) => {
          event.preventDefault();
          void set();
        }}
        onKeyDown={(event) => event.key === 'Escape' && void close()}
      >
        <button type="button" class="window-close" aria-label={texts.close} onClick={() => void close()}>
          ×
        </button>
        <fieldset>
          <legend>{texts.heading}</legend>
          <label class="field">
            {texts.list}
            <select
              value={choice.value}
              onChange={(event) => {
                choice.value = event.currentTarget.value;
                typed.value = ''; // choosing in the list clears the edit line
              }}
            >
              {choices.value.map((name) => (
                <option key={name} value={name}>
                  {name}
                </option>
              ))}
            </select>
          </label>
          <label class="field">
            {texts.newName}
            <input
              ref={edit}
              type="text"
              maxLength={100}
              value={typed.value}
              onInput={(event) => (typed.value = event.currentTarget.value)}
            />
          </label>
        </fieldset>
        <div class="buttons">
          <button type="submit" disabled={busy.value}>
            {texts.set}
          </button>
          <button type="button" disabled={busy.value} onClick={() => void remove()}>
            {texts.remove}
          </button>
        </div>
      </form>
    </Modal>
  );
}
