import { useEffect, useRef, useState } from 'preact/hooks';

import { Modal } from './Modal';
import { texts } from './texts';

// "Enter Password": a masked field, "OK" (the default button, so Enter
// presses it) and "Cancel".
export function PasswordPrompt(props: {
  check: (password: string) => Promise<boolean>;
  hint?: string;
  onAccepted: () => void;
  onCancel: () => void;
}) {
  const field = useRef<HTMLInputElement>(null);
  const [password, setPassword] = useState('');
  const [refused, setRefused] = useState(false);
  const [checking, setChecking] = useState(false);
  useEffect(() => field.current?.focus(), []);

  const submit = async (event: Event) => {
    event.preventDefault();
    if (checking) return;
    setChecking(true);
    let accepted = false;
    try {
      accepted = await props.check(password);
    } finally {
      setChecking(false);
    }
    setPassword('');
    if (accepted) {
      props.onAccepted();
    } else {
      setRefused(true);
      field.current?.focus();
    }
  };

  return (
    <Modal title={texts.enterPassword}>
      <form onSubmit={submit} onKeyDown={(event) => event.key === 'Escape' && props.onCancel()}>
        {props.hint && <p class="note password-hint">{props.hint}</p>}
        <label class="field">
          {texts.enterPassword}
          <input
            ref={field}
            type="password"
            autocomplete="off"
            value={password}
            onInput={(event) => {
              setPassword(event.currentTarget.value);
              setRefused(false);
            }}
          />
        </label>
        {refused && <p class="message message-error" role="alert">{texts.incorrectPassword}</p>}
        <div class="buttons">
          <button type="submit" disabled={checking}>
            {texts.ok}
          </button>
          <button type="button" onClick={() => props.onCancel()}>
            {texts.cancel}
          </button>
        </div>
      </form>
    </Modal>
  );
}
