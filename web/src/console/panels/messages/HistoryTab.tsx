import { useSignal } from '@preact/signals';

import { moderation } from '../../../api/moderation';
import { Modal } from '../../dialogs/Modal';
import { openDialog } from '../../dialogs/dialogs';
import { history } from '../../stores/moderationStore';
import { texts } from './texts';

// The "Message History" tab: every message line of this session, and Export
// History, which downloads them as a text file under the chosen name with
// ".txt" appended.
export function HistoryTab() {
  const exportHistory = async () => {
    const name = await openDialog<string | undefined>((close) => <SaveDialog onClose={close} />);
    if (name === undefined) return;
    const link = document.createElement('a');
    link.href = moderation.historyExportUrl(name);
    link.download = '';
    document.body.append(link);
    link.click();
    link.remove();
  };
  return (
    <div class="history-tab">
      <p class="hint">{texts.history.list}</p>
      <ul class="history" aria-label={texts.history.list}>
        {history.value.map((line, index) => (
          <li key={index}>{line}</li>
        ))}
      </ul>
      <div class="buttons start">
        <button type="button" onClick={() => void exportHistory()}>
          {texts.history.export}
        </button>
      </div>
    </div>
  );
}

function SaveDialog(props: { onClose: (name: string | undefined) => void }) {
  const name = useSignal(texts.history.proposedName);
  return (
    <Modal title={texts.history.saveTitle}>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          props.onClose(name.value);
        }}
      >
        <label class="field">
          <span>{texts.history.fileName}</span>
          <input name="FileName" value={name.value} autoFocus onInput={(e) => (name.value = e.currentTarget.value)} />
        </label>
        <p class="hint">{texts.history.fileType}</p>
        <div class="buttons">
          <button type="submit">{texts.history.save}</button>
          <button type="button" onClick={() => props.onClose(undefined)}>
            {texts.history.cancel}
          </button>
        </div>
      </form>
    </Modal>
  );
}
