import { useEffect, useRef, useState } from 'preact/hooks';

import { ApiError } from '../../api/client';
import { core, type FirstPasswords } from '../../api/core';
import { texts } from './passwordTexts';

type Which = 'system' | 'manager';

function PasswordPair(props: {
  legend: string;
  fresh: string;
  confirmation: string;
  error: string;
  onFresh: (value: string) => void;
  onConfirmation: (value: string) => void;
  focus?: boolean;
}) {
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (props.focus) field.current?.focus();
  }, [props.focus]);
  return (
    <fieldset>
      <legend>{props.legend}</legend>
      <label class="field">
        {texts.newPassword}
        <input
          ref={field}
          type="password"
          autocomplete="new-password"
          value={props.fresh}
          onInput={(event) => props.onFresh(event.currentTarget.value)}
        />
      </label>
      <label class="field">
        {texts.confirmPassword}
        <input
          type="password"
          autocomplete="new-password"
          value={props.confirmation}
          onInput={(event) => props.onConfirmation(event.currentTarget.value)}
        />
      </label>
      {props.error && (
        <p class="message message-error" role="alert">
          {props.error}
        </p>
      )}
    </fieldset>
  );
}

// The first system and manager passwords of a fresh install, each with its
// confirmation. The console checks both (as "Change Password" does) and
// stores them together; a refusal is shown beside the password it is about.
export function FirstPasswordsForm(props: { onDone: () => void; onCancel?: () => void }) {
  const [values, setValues] = useState<FirstPasswords>({
    system_password: '',
    confirm_system_password: '',
    manager_password: '',
    confirm_manager_password: '',
  });
  const [error, setError] = useState<{ which: Which; text: string } | null>(null);
  const [busy, setBusy] = useState(false);
  const set = (name: keyof FirstPasswords) => (value: string) => {
    setValues((old) => ({ ...old, [name]: value }));
    setError(null);
  };

  const submit = async (event: Event) => {
    event.preventDefault();
    if (busy) return;
    setBusy(true);
    try {
      await core.setFirstPasswords(values);
      props.onDone();
    } catch (failure) {
      // Another browser has just set them: the panel's prompt comes next.
      if (failure instanceof ApiError && failure.status === 409) return props.onDone();
      const data = failure instanceof ApiError ? (failure.data as { password?: Which } | undefined) : undefined;
      const text = failure instanceof Error ? failure.message : String(failure);
      setError({ which: data?.password ?? 'system', text });
    } finally {
      setBusy(false);
    }
  };

  const t = texts.firstPasswords;
  return (
    <form
      class="password-form first-passwords"
      aria-label={t.title}
      onSubmit={submit}
      onKeyDown={(event) => event.key === 'Escape' && props.onCancel?.()}
    >
      <p>{t.intro}</p>
      <PasswordPair
        legend={t.system}
        fresh={values.system_password}
        confirmation={values.confirm_system_password}
        error={error?.which === 'system' ? error.text : ''}
        onFresh={set('system_password')}
        onConfirmation={set('confirm_system_password')}
        focus
      />
      <PasswordPair
        legend={t.manager}
        fresh={values.manager_password}
        confirmation={values.confirm_manager_password}
        error={error?.which === 'manager' ? error.text : ''}
        onFresh={set('manager_password')}
        onConfirmation={set('confirm_manager_password')}
      />
      <div class="buttons">
        <button type="submit" disabled={busy}>
          {t.set}
        </button>
        {props.onCancel && (
          <button type="button" onClick={() => props.onCancel?.()}>
            {t.cancel}
          </button>
        )}
      </div>
    </form>
  );
}
