import { useEffect, useRef, useState } from 'preact/hooks';

import { ApiError, login } from '../api/client';
import { texts } from './texts';

export function LoginPage() {
  const field = useRef<HTMLInputElement>(null);
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  useEffect(() => field.current?.focus(), []);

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
