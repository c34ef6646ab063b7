import { useEffect, useRef } from 'preact/hooks';

import { Modal } from './Modal';
import { texts } from './texts';

export function Confirm(props: { text: string; onAnswer: (yes: boolean) => void }) {
  const no = useRef<HTMLButtonElement>(null);
  // No has the focus: a stray Enter must not confirm a destructive action.
  useEffect(() => no.current?.focus(), []);
  return (
    <Modal title={texts.confirm} role="alertdialog">
      <p class="message">{props.text}</p>
      <div class="buttons" onKeyDown={(event) => event.key === 'Escape' && props.onAnswer(false)}>
        <button type="button" onClick={() => props.onAnswer(true)}>
          {texts.yes}
        </button>
        <button ref={no} type="button" onClick={() => props.onAnswer(false)}>
          {texts.no}
        </button>
      </div>
    </Modal>
  );
}
