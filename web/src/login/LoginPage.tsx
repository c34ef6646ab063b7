import { useEffect, useRef, useState } from 'preact/hooks';

import { ApiError, login, loginState } from '../api/client';
import { core, type FirstPasswordsState } from '../api/core';
import { FirstPasswordsForm } from '../console/core/FirstPasswordsForm';
import { texts as passwordTexts } from '../console/core/passwordTexts';
import { texts } from './texts';

export function LoginPage() {
  const field = useRef<HTMLInputElement>(null);
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  // A fresh install has no password to log in with: on this PC both are set here.
  const [fresh, setFresh] = useState<FirstPasswordsState | null>(null);
  // From the network the master password opens nothing: the page says what does.
  const [takesMaster, setTakesMaster] = useState(false);
  useEffect(() => {
    core.firstPasswords().then(setFresh, () => setFresh(null));
    loginState().then(
      (state) => setTakesMaster(state.passwords?.includes('master') ?? false),
      () => setTakesMaster(false),
    );
  }, []);
  useEffect(() => field.current?.focus(), [fresh]);

  if (fresh?.needed && fresh.allowed) {
    return (
      <div class="modal login">
        <div class="modal-title">{texts.heading}</div>
        <div class="modal-body">
          <FirstPasswordsForm onDone={() => location.assign('/')} />
        </div>
      </div>
    );
  }

  const submit = async (event: Event) => {
    event.preventDefault();
    try {
      await login(password);
      location.assign('/');
    } catch (failure) {
      setPassword('');
      setError(failure instanceof ApiError ? failure.message : String(failure));
      field.current?.focus();
    }
  };

  return (
    <form class="modal login" onSubmit={submit}>
      <div class="modal-title">{texts.heading}</div>
      <div class="modal-body">
        {fresh?.needed && <p class="message">{passwordTexts.firstPasswords.onThisPc}</p>}
        <p class="message">{takesMaster ? texts.takesMaster : texts.takes}</p>
        <label class="field">
          {texts.password}
          <input
            ref={field}
            type="password"
            autocomplete="current-password"
            value={password}
            onInput={(event) => setPassword(event.currentTarget.value)}
          />
        </label>
        {error && (
          <p class="message message-error" role="alert">
            {error}
          </p>
        )}
        <div class="buttons">
          <button type="submit">{texts.login}</button>
        </div>
      </div>
    </form>
  );
}
