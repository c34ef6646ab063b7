import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { moderation } from '../../../api/moderation';
import { quickMessages, startModerationUpdates } from '../../stores/moderationStore';
import { runAction } from '../../dialogs/runAction';
import { quickMessagesTexts as texts } from './quickMessagesTexts';

// The " Operator Quick Messages " tab: the ready-made messages the operator
// picks from on the "Screen Messages" tab ("djquickmsg.ini").
export function OperatorQuickMessagesTab() {
  const memo = useSignal('');
  const highlighted = useSignal<string | undefined>(undefined);
  useEffect(() => startModerationUpdates(), []);

  const add = async () => {
    const text = memo.value;
    if (await runAction(async () => (quickMessages.value = await moderation.addQuickMessage(text)))) memo.value = '';
  };
  const remove = async () => {
    const text = highlighted.value;
    if (!text) return;
    if (await runAction(async () => (quickMessages.value = await moderation.deleteQuickMessage(text))))
      highlighted.value = undefined;
  };

  return (
    <div class="quick-messages">
      <select
        size={10}
        aria-label={texts.list}
        value={highlighted.value ?? ''}
        onChange={(event) => (highlighted.value = event.currentTarget.value)}
      >
        {quickMessages.value.texts.map((text) => (
          <option key={text} value={text}>
            {text}
          </option>
        ))}
      </select>
      <div class="buttons start">
        <button type="button" onClick={() => void remove()}>
          {texts.delete}
        </button>
      </div>
      <label class="field">
        <span>{texts.memo}</span>
        <textarea
          name="DJQucikMsgAddMemo"
          rows={2}
          value={memo.value}
          onInput={(event) => (memo.value = event.currentTarget.value)}
        />
      </label>
      <div class="buttons start">
        <button type="button" onClick={() => void add()}>
          {texts.add}
        </button>
      </div>
    </div>
  );
}
