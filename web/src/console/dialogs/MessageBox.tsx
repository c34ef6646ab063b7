import { useEffect, useRef } from 'preact/hooks';

import { Modal } from './Modal';
import { texts } from './texts';

export type MessageKind = 'information' | 'warning' | 'error';

const titles: Record<MessageKind, string> = {
  information: texts.information,
  warning: texts.warning,
  error: texts.error,
};

export function MessageBox(props: { text: string; kind: MessageKind; onOk: () => void }) {
  const ok = useRef<HTMLButtonElement>(null);
  useEffect(() => ok.current?.focus(), []);
  return (
    <Modal title={titles[props.kind]} role="alertdialog">
      <p class={`message message-${props.kind}`}>{props.text}</p>
      <div class="buttons">
        <button ref={ok} type="button" onClick={props.onOk}>
          {texts.ok}
        </button>
      </div>
    </Modal>
  );
}
