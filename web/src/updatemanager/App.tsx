import { useSignal } from '@preact/signals';

import { updateManager, type UpdaterCaptions, type UpdaterWindow } from '../api/updatemanager';
import { DialogHost } from '../console/dialogs/DialogHost';
import { Modal } from '../console/dialogs/Modal';
import { texts as dialogTexts } from '../console/dialogs/texts';
import { act, useToolWindow } from '../toolpage/alerts';
import { liveState } from '../toolpage/liveState';
import { updaterLabels as labels } from './texts';
import './updatemanager.css';

const { state } = liveState('updatemanager', updateManager.state);

function UpdateList(props: { window: UpdaterWindow; texts: UpdaterCaptions }) {
  const { window: w, texts } = props;
  let note = '';
  if (w.list_state === 'reading') note = texts.list_reading;
  else if (w.list_state === 'failed') note = texts.list_failed;
  else if (w.pending.length === 0) note = texts.no_updates;
  return (
    <fieldset>
      <legend>{texts.update_list}</legend>
      {note && <p class="list-note">{note}</p>}
      {w.pending.length > 0 && (
        <table class="update-list" aria-label={texts.update_list}>
          <tbody>
            {w.pending.map((u) => (
              <tr key={u.section}>
                <td>{u.section}</td>
                <td>{u.filename}</td>
                <td>{u.message}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </fieldset>
  );
}

// The Yes/No box of each update: its answer goes back to the check, which
// waits for it.
function Question(props: { question: { id: number; text: string } }) {
  const answer = (yes: boolean) => void act(() => updateManager.answer(props.question.id, yes));
  return (
    <Modal title={dialogTexts.confirm} role="alertdialog">
      <p class="message question-text">{props.question.text}</p>
      <div class="buttons">
        <button type="button" autofocus onClick={() => answer(true)}>
          {dialogTexts.yes}
        </button>
        <button type="button" onClick={() => answer(false)}>
          {dialogTexts.no}
        </button>
      </div>
    </Modal>
  );
}

function Unpacking(props: { unpacking: UpdaterWindow['unpacking']; texts: UpdaterCaptions }) {
  const { unpacking, texts } = props;
  return (
    <Modal title={texts.unpacking}>
      <progress aria-label={labels.overall} max={100} value={unpacking.overall} />
      <p class="unpack-file">{unpacking.file}</p>
      <progress aria-label={labels.currentFile} max={100} value={unpacking.file_percent} />
      <div class="buttons">
        <button type="button" onClick={() => void act(updateManager.cancel)}>
          {texts.cancel}
        </button>
      </div>
    </Modal>
  );
}

export function App() {
  const current = state.value;
  const progressDisabled = useSignal<boolean | undefined>(undefined);
  useToolWindow(current);
  if (!current) return null;
  const { window: w, texts } = current;
  // The box starts as the program was started (--no-progress) and is the
  // operator's afterwards.
  const disabled = progressDisabled.value ?? !w.progress_enabled;

  return (
    <main class="tool">
      <h1 class="tool-banner">{texts.banner}</h1>
      <div class="row">
        <button type="button" disabled={w.busy} onClick={() => void act(() => updateManager.check(!disabled))}>
          {texts.check}
        </button>
        <label>
          <input
            type="checkbox"
            checked={disabled}
            disabled={w.checking}
            onChange={(event) => (progressDisabled.value = event.currentTarget.checked)}
          />{' '}
          {texts.disable_progress}
        </label>
      </div>
      <progress aria-label={labels.download} max={Math.max(w.progress_max, 1)} value={w.progress_max > 0 ? w.progress : 0} />
      <pre class="memo" role="log" aria-label={labels.memo}>
        {w.memo.join('\n')}
      </pre>
      <UpdateList window={w} texts={texts} />
      <div class="status-bar" role="status" aria-label={labels.status}>
        <span>{w.status}</span>
      </div>
      {w.unpacking.shown && <Unpacking unpacking={w.unpacking} texts={texts} />}
      {w.question && <Question key={w.question.id} question={w.question} />}
      <DialogHost />
    </main>
  );
}
