import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { core } from '../../../api/core';
import type { Counts } from '../../../api/moderation';
import { setPanelOpener, showPanel } from '../../panelState';

// First: the tabs' own stylesheets (voting, chat) come after it and win a tie.
import '../messages/messages.css';
import { AuthoriseTab } from '../messages/AuthoriseTab';
import { DisplayedTab } from '../messages/DisplayedTab';
import { HistoryTab } from '../messages/HistoryTab';
import { counts, startModerationUpdates } from '../../stores/moderationStore';
import { OperatorMessagesTab } from '../messages/OperatorMessagesTab';
import { PrizePickerTab } from '../voting/PrizePickerTab';
import { texts as votingTexts } from '../voting/texts';
import { ChatTab } from '../chat/ChatTab';
import { texts as chatTexts } from '../chat/texts';
import { ScreenMessagesTab } from '../messages/ScreenMessagesTab';
import { StackTab } from '../messages/StackTab';
import { TabStrip, type TabEntry } from '../../widgets/TabStrip';
import { texts } from '../messages/texts';

// The toolbar's "Messages": CommitPendingEdits, then the panel (a failed save
// is in the console's error log).
setPanelOpener('messages', async () => {
  await core.commitPendingEdits().catch(() => undefined);
  showPanel('messages');
});

// The Messages panel: the operator's page control of moderation, the screen
// list, own messages, request lists and the message history; each subsystem
// adds its tab with one line below. The captions of the queue tabs carry
// their counts, as RefreshCounts sets them.
const tabs: (TabEntry & { counted?: keyof Counts['captions'] })[] = [
  { key: 'authorise', caption: texts.tabs.authorise, counted: 'auth', content: <AuthoriseTab /> },
  { key: 'stack', caption: texts.tabs.stack, counted: 'stack', content: <StackTab /> },
  { key: 'displayed', caption: texts.tabs.displayed, content: <DisplayedTab /> },
  { key: 'screen', caption: texts.tabs.screenMessages, content: <ScreenMessagesTab /> },
  { key: 'operator', caption: texts.tabs.operator, counted: 'operator', content: <OperatorMessagesTab /> },
  { key: 'history', caption: texts.tabs.history, content: <HistoryTab /> },
  { key: 'prize', caption: votingTexts.tabs.prize, content: <PrizePickerTab /> },
  { key: 'chat', caption: chatTexts.tab, content: <ChatTab /> },
];

export function MessagesPanel() {
  const current = useSignal('authorise');
  useEffect(() => startModerationUpdates(), []);
  const captions = counts.value?.captions;
  const shown = tabs.map((tab) => (tab.counted ? { ...tab, caption: captions?.[tab.counted] ?? tab.caption } : tab));
  return (
    <div class="panel-body messages-panel">
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip label="Messages" current={current.value} onSelect={(key) => (current.value = key)} tabs={shown} />
    </div>
  );
}
