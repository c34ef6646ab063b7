import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { core } from '../../../api/core';
import { setPanelOpener, showPanel } from '../../panelState';

import { AuthoriseTab } from './AuthoriseTab';
import { DisplayedTab } from './DisplayedTab';
import { HistoryTab } from './HistoryTab';
import { counts, startModerationUpdates } from '../../stores/moderationStore';
import { OperatorMessagesTab } from './OperatorMessagesTab';
import { PrizePickerTab } from '../voting/PrizePickerTab';
import { texts as votingTexts } from '../voting/texts';
import { ChatTab } from '../chat/ChatTab';
import { texts as chatTexts } from '../chat/texts';
import { ScreenMessagesTab } from './ScreenMessagesTab';
import { StackTab } from './StackTab';
import { TabStrip } from '../../widgets/TabStrip';
import { texts } from './texts';
import './messages.css';

// The toolbar's "Messages": CommitPendingEdits, then the panel (a failed save
// is in the console's error log).
setPanelOpener('messages', async () => {
  await core.commitPendingEdits().catch(() => undefined);
  showPanel('messages');
});

// The Messages panel: the operator's page control of moderation, the screen
// list, own messages, request lists and the message history. The captions
// of the queue tabs carry their counts, as RefreshCounts sets them.
export function MessagesPanel() {
  const current = useSignal('authorise');
  useEffect(() => startModerationUpdates(), []);
  const captions = counts.value?.captions;
  return (
    <div class="panel-body messages-panel">
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip
        label="Messages"
        current={current.value}
        onSelect={(key) => (current.value = key)}
        tabs={[
          { key: 'authorise', caption: captions?.auth ?? texts.tabs.authorise, content: <AuthoriseTab /> },
          { key: 'stack', caption: captions?.stack ?? texts.tabs.stack, content: <StackTab /> },
          { key: 'displayed', caption: texts.tabs.displayed, content: <DisplayedTab /> },
          { key: 'screen', caption: texts.tabs.screenMessages, content: <ScreenMessagesTab /> },
          { key: 'operator', caption: captions?.operator ?? texts.tabs.operator, content: <OperatorMessagesTab /> },
          { key: 'history', caption: texts.tabs.history, content: <HistoryTab /> },
          { key: 'prize', caption: votingTexts.tabs.prize, content: <PrizePickerTab /> },
          { key: 'chat', caption: chatTexts.tab, content: <ChatTab /> },
        ]}
      />
    </div>
  );
}
