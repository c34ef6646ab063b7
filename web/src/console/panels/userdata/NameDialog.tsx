import { useEffect, useRef, useState } from 'preact/hooks';

import { Modal } from '../../dialogs/Modal';
import { texts } from './texts';

// "Enter New User Name": an empty answer or Cancel gives null.
export function NameDialog(props: { onAnswer: (name: string | null) => void }) {
  const field = useRef<HTMLInputElement>(null);
  const [name, setName] = useState('');
  useEffect(() => field.current?.focus(), []);
  return (
    <Modal title={texts.askName}>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          props.onAnswer(name === '' ? null : name);
        }}
        onKeyDown={(event) => event.key === 'Escape' && props.onAnswer(null)}
      >
        <label class="field">
          {texts.nameField}
          <input ref={field} value={name} onInput={(event) => setName(event.currentTarget.value)} />
        </label>
        <div class="buttons">
          <button type="submit">{texts.ok}</button>
          <button type="button" onClick={() => props.onAnswer(null)}>
            {texts.cancel}
          </button>
        </div>
      </form>
    </Modal>
  );
}
