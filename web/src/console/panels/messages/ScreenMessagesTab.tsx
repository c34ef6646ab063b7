import { useSignal } from '@preact/signals';
import { useRef } from 'preact/hooks';

import { ApiError } from '../../../api/client';
import { moderation } from '../../../api/moderation';
import { showMessage } from '../../dialogs/dialogs';
import { operatorIdentity, quickMessages } from '../../stores/moderationStore';
import { runAction } from '../../dialogs/runAction';
import { texts } from './texts';

// The "Screen Messages" tab: the operator's own message (to the screen, or
// as a reminder into the request list), the quick message picker, and the
// name and icon under which operator messages appear. While the focus is in
// the memo, "Post Message" is the default button: Enter posts.
export function ScreenMessagesTab() {
  const memo = useSignal('');
  const reminder = useSignal(false);

  const post = async () => {
    const text = memo.value;
    if (!text.trim()) return;
    if (await runAction(() => moderation.post(text, reminder.value))) {
      memo.value = '';
      reminder.value = false;
    }
  };

  const picker = quickMessages.value.picker;
  return (
    <div class="screen-messages-tab">
      <div class="post-box">
        <label class="field">
          <span>{texts.screen.memo}</span>
          <textarea
            name="DJtext"
            rows={3}
            value={memo.value}
            onInput={(event) => (memo.value = event.currentTarget.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && !event.shiftKey && !event.isComposing) {
                event.preventDefault();
                void post();
              }
            }}
          />
        </label>
        <label class="check">
          <input
            type="checkbox"
            checked={reminder.value}
            onChange={(event) => (reminder.value = event.currentTarget.checked)}
          />
          {texts.screen.reminder}
        </label>
        <div class="buttons start">
          <button type="button" class="default" onClick={() => void post()}>
            {texts.screen.post}
          </button>
        </div>
        <label class="field">
          <span>{texts.screen.picker}</span>
          <select
            name="OperatorQuickMsgPicker"
            value="0"
            onChange={(event) => {
              const index = Number(event.currentTarget.value);
              const chosen = picker[index];
              if (chosen !== undefined) memo.value = chosen;
              event.currentTarget.value = '0';
            }}
          >
            {picker.map((item, index) => (
              <option key={`${index}:${item}`} value={String(index)}>
                {item}
              </option>
            ))}
          </select>
        </label>
      </div>
      <OperatorIdentityBox />
    </div>
  );
}

// Sends the name as typed, one call at a time and always the latest text, so
// quick typing never leaves an older name stored.
function useLatestNameSender(onRefused: (message: string) => void) {
  const pending = useRef<string | undefined>(undefined);
  const busy = useRef(false);
  return async function send(name: string) {
    pending.current = name;
    if (busy.current) return;
    busy.current = true;
    try {
      while (pending.current !== undefined) {
        const next = pending.current;
        pending.current = undefined;
        try {
          operatorIdentity.value = await moderation.setOperatorName(next);
        } catch (error) {
          if (error instanceof ApiError && error.status === 422) {
            pending.current = undefined;
            onRefused(error.message);
          } else {
            await showMessage(error instanceof Error ? error.message : String(error), 'error');
          }
        }
      }
    } finally {
      busy.current = false;
    }
  };
}

function OperatorIdentityBox() {
  const identity = operatorIdentity.value;
  // What the field shows while the operator types; the stored name otherwise.
  const typed = useSignal<string | undefined>(undefined);
  const send = useLatestNameSender((message) => {
    typed.value = '';
    if (operatorIdentity.value) operatorIdentity.value = { ...operatorIdentity.value, name: '' };
    void showMessage(message);
  });

  return (
    <div class="operator-identity">
      <label class="field">
        <span>{texts.screen.name}</span>
        <input
          name="OperatorNameEdit"
          value={typed.value ?? identity?.name ?? ''}
          onInput={(event) => {
            typed.value = event.currentTarget.value;
            void send(event.currentTarget.value);
          }}
          onBlur={() => (typed.value = undefined)}
        />
      </label>
      <div class="field">
        <span>{texts.screen.icon}</span>
        <div class="icons" role="group" aria-label={texts.screen.icon}>
          {(identity?.icons ?? []).map((icon) => (
            <button
              key={icon}
              type="button"
              class="icon-choice"
              aria-pressed={identity?.icon === icon}
              title={icon}
              onClick={() => void runAction(async () => (operatorIdentity.value = await moderation.setOperatorIcon(icon)))}
            >
              <img src={`/home-files/Conf/Emoticons/${icon}`} alt={icon} />
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
