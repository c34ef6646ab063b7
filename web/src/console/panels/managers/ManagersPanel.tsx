import { useSignal } from '@preact/signals';

import { TabStrip, type TabEntry } from '../messages/TabStrip';
import { OperatorQuickMessagesTab } from './OperatorQuickMessagesTab';
import { quickMessagesTexts } from './quickMessagesTexts';
import { texts } from './texts';

// The Manager panel: one tab per manager tool; each subsystem adds its tab
// with one line below.
const tabs: TabEntry[] = [
  { key: 'quickmessages', caption: quickMessagesTexts.tab, content: <OperatorQuickMessagesTab /> },
];

export function ManagersPanel() {
  const current = useSignal(tabs[0]?.key ?? '');
  return (
    <div class="panel-body">
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip label={texts.caption} tabs={tabs} current={current.value} onSelect={(key) => (current.value = key)} />
    </div>
  );
}
