import { useEffect, useRef, useState } from 'preact/hooks';

import { Modal } from '../../dialogs/Modal';
import { openDialog } from '../../dialogs/dialogs';
import { texts } from './texts';

// "Enter Slide Show Name": the field starts with the default name; Cancel
// keeps the default name, which is then used.
function NamePrompt(props: { initial: string; onDone: (name: string) => void }) {
  const field = useRef<HTMLInputElement>(null);
  const [name, setName] = useState(props.initial);
  useEffect(() => field.current?.select(), []);
  return (
    <Modal title={texts.namePrompt.title}>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          props.onDone(name);
        }}
        onKeyDown={(event) => event.key === 'Escape' && props.onDone(props.initial)}
      >
        <label class="field">
          {texts.namePrompt.field}
          <input ref={field} type="text" value={name} onInput={(event) => setName(event.currentTarget.value)} />
        </label>
        <div class="buttons">
          <button type="submit">{texts.namePrompt.ok}</button>
          <button type="button" onClick={() => props.onDone(props.initial)}>
            {texts.namePrompt.cancel}
          </button>
        </div>
      </form>
    </Modal>
  );
}

export function askSlideShowName(initial: string): Promise<string> {
  return openDialog<string>((close) => <NamePrompt initial={initial} onDone={close} />);
}
