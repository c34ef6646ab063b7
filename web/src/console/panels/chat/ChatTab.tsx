import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { chat } from '../../../api/chat';
import { showMessage } from '../../dialogs/dialogs';
import { runAction } from '../../dialogs/runAction';
import { TabStrip } from '../../widgets/TabStrip';
import { ChatLogTab } from './ChatLogTab';
import { ChatSetupTab } from './ChatSetupTab';
import { chatState, startChatUpdates } from './chatStore';
import { texts } from './texts';
import './chat.css';

// The "  Private Chat  " tab of the Messages panel: the switch that lets
// chat commands through, and the "Logs and Stats" and "Setup" sub-tabs.
export function ChatTab() {
  const current = useSignal('chat-log');
  useEffect(() => startChatUpdates(), []);
  const state = chatState.value;

  const toggle = async (active: boolean) => {
    const done = await runAction(async () => (chatState.value = await chat.setActive(active)));
    if (done && active) await showMessage(texts.warning);
  };
  return (
    <div class="chat-tab">
      <label class="check chat-activate">
        <input
          type="checkbox"
          checked={state?.active ?? false}
          disabled={!state}
          onChange={(event) => void toggle(event.currentTarget.checked)}
        />
        {texts.activate}
      </label>
      <TabStrip
        label={texts.tab.trim()}
        current={current.value}
        onSelect={(key) => (current.value = key)}
        tabs={[
          { key: 'chat-log', caption: texts.tabs.log, content: <ChatLogTab /> },
          { key: 'chat-setup', caption: texts.tabs.setup, content: <ChatSetupTab /> },
        ]}
      />
    </div>
  );
}
