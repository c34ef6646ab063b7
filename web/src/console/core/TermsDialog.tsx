import { useSignal } from '@preact/signals';

import { core } from '../../api/core';
import { showMessage } from '../dialogs/dialogs';
import { Modal } from '../dialogs/Modal';
import { texts as all } from './texts';

const texts = all.terms;

// The terms dialog: "I Agree" lets start-up go on, "I Dissagree" closes ZEB.
export function TermsDialog(props: { text: string; onAgreed: () => void; onDisagreed: () => void }) {
  const busy = useSignal(false);
  const answer = async (agree: boolean) => {
    if (busy.value) return;
    busy.value = true;
    try {
      if (agree) {
        await core.agreeTerms();
        props.onAgreed();
      } else {
        await core.disagreeTerms();
        props.onDisagreed();
      }
    } catch (error) {
      await showMessage(error instanceof Error ? error.message : String(error), 'error');
    } finally {
      busy.value = false;
    }
  };
  return (
    <Modal title={texts.title}>
      <div class="terms-dialog">
        <textarea readOnly rows={14} aria-label={texts.title} value={props.text} />
        <div class="buttons">
          <button type="button" disabled={busy.value} onClick={() => void answer(true)}>
            {texts.agree}
          </button>
          <button type="button" disabled={busy.value} onClick={() => void answer(false)}>
            {texts.disagree}
          </button>
        </div>
      </div>
    </Modal>
  );
}
