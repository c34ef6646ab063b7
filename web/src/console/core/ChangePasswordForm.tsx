import { useSignal } from '@preact/signals';

import { showMessage } from '../dialogs/dialogs';
import { texts } from './passwordTexts';

// "New Password", "Confirm Password" and "Change Password" (the default
// button once "New Password" is typed in). The console checks the fields
// and answers with the message to show.
export function ChangePasswordForm(props: {
  label: string;
  change: (newPassword: string, confirmation: string) => Promise<{ message: string }>;
}) {
  const fresh = useSignal('');
  const confirmation = useSignal('');
  const busy = useSignal(false);
  const submit = async (event: Event) => {
    event.preventDefault();
    if (busy.value) return;
    busy.value = true;
    try {
      const answer = await props.change(fresh.value, confirmation.value);
      fresh.value = '';
      confirmation.value = '';
      await showMessage(answer.message);
    } catch (error) {
      await showMessage(error instanceof Error ? error.message : String(error), 'error');
    } finally {
      busy.value = false;
    }
  };
  return (
    <form class="password-form" aria-label={props.label} onSubmit={submit}>
      <label class="field">
        {texts.newPassword}
        <input
          type="password"
          autocomplete="new-password"
          value={fresh.value}
          onInput={(event) => (fresh.value = event.currentTarget.value)}
        />
      </label>
      <label class="field">
        {texts.confirmPassword}
        <input
          type="password"
          autocomplete="new-password"
          value={confirmation.value}
          onInput={(event) => (confirmation.value = event.currentTarget.value)}
        />
      </label>
      <div class="buttons start">
        <button type="submit" disabled={busy.value}>
          {texts.changePassword}
        </button>
      </div>
    </form>
  );
}
