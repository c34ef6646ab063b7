import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { chat } from '../../../api/chat';
import { onConnect, subscribe } from '../../../api/events';
import { templates } from '../../../api/output';
import { runAction } from '../../dialogs/runAction';
import { chatState } from './chatStore';
import { texts } from './texts';

const t = texts.setup;
const limit = 320;

// Characters as the operator sees them, not UTF-16 units.
const length = (text: string) => [...text].length;

// The registered templates of type "chat", kept current.
function useChatTemplates() {
  const list = useSignal<string[]>([]);
  useEffect(() => {
    const load = () =>
      templates().then(
        (all) => (list.value = all.lists.ChatTemplateCombi),
        () => {},
      );
    void load();
    const stop = subscribe('templates', () => void load());
    const stopConnect = onConnect(() => void load());
    return () => {
      stop();
      stopConnect();
    };
  }, []);
  return list;
}

// "Setup": the system name (no spaces) and the join message, which with
// the welcome preview fit in 320 characters, edited between "Edit" and
// "Save" or "Cancel"; the four chat icons; and the chat template.
export function ChatSetupTab() {
  const state = chatState.value;
  const draft = useSignal<{ name: string; message: string } | null>(null);
  const chosen = useSignal('');
  const chatTemplates = useChatTemplates();

  const name = draft.value?.name ?? state?.system_name ?? '';
  const message = draft.value?.message ?? state?.join_message ?? '';
  const preview = t.preview(name);
  const room = Math.max(limit - length(preview), 0);
  const left = limit - length(preview) - length(message);
  const editing = draft.value !== null;

  const edit = (next: { name?: string; message?: string }) => {
    const name2 = next.name ?? name;
    // The message box holds no more than the name leaves room for.
    const message2 = [...(next.message ?? message)].slice(0, Math.max(limit - length(t.preview(name2)), 0)).join('');
    draft.value = { name: name2, message: message2 };
  };
  const save = async () => {
    if (!draft.value) return;
    const { name: saveName, message: saveMessage } = draft.value;
    if (await runAction(async () => (chatState.value = await chat.saveSetup(saveName, saveMessage))))
      draft.value = null;
  };
  const activate = async () => {
    if (!(await runAction(() => chat.activateTemplate(chosen.value)))) chosen.value = '';
  };

  return (
    <div class="chat-setup">
      <fieldset class="chat-setup-fields">
        <label class="field">
          <span>{t.systemName}</span>
          <input
            value={name}
            disabled={!editing}
            onKeyDown={(event) => {
              // The name goes into SMS as one word.
              if (event.key === ' ') event.preventDefault();
            }}
            onInput={(event) => edit({ name: event.currentTarget.value.replace(/\s/g, '') })}
          />
        </label>
        <output class="chat-preview" aria-label={t.previewLabel}>
          {preview}
        </output>
        <label class="field">
          <span>{t.joinMessage}</span>
          <textarea
            value={message}
            disabled={!editing}
            maxLength={room}
            onInput={(event) => edit({ message: event.currentTarget.value })}
          />
        </label>
        <output class="chat-chars-left" aria-label={t.charsLeftLabel}>
          {t.charsLeft(left)}
        </output>
        <div class="buttons start">
          <button type="button" disabled={editing || !state} onClick={() => (draft.value = { name, message })}>
            {t.edit}
          </button>
          <button type="button" disabled={!editing} onClick={() => (draft.value = null)}>
            {t.cancel}
          </button>
          <button type="button" disabled={!editing} onClick={() => void save()}>
            {t.save}
          </button>
        </div>
      </fieldset>

      <fieldset class="chat-icons">
        <legend>{t.icon}</legend>
        {(state?.icons ?? []).map((icon) => (
          <button
            key={icon}
            type="button"
            class="chat-icon"
            aria-pressed={state?.icon === icon}
            aria-label={t.iconPicture(icon)}
            onClick={() => void runAction(async () => (chatState.value = await chat.setIcon(icon)))}
          >
            <img src={`/home-files/Conf/Emoticons/${icon}`} alt="" />
          </button>
        ))}
      </fieldset>

      <fieldset class="chat-template">
        <label class="field">
          <span>{t.template}</span>
          <select value={chosen.value} onChange={(event) => (chosen.value = event.currentTarget.value)}>
            <option value="">{t.selectTemplate}</option>
            {chatTemplates.value.map((item) => (
              <option key={item} value={item}>
                {item}
              </option>
            ))}
          </select>
        </label>
        <button type="button" onClick={() => void activate()}>
          {t.activateTemplate}
        </button>
      </fieldset>
    </div>
  );
}
