import { useSignal } from '@preact/signals';

import { GroupsTab } from '../campaigns/GroupsTab';
import { RiraZezaTab } from '../campaigns/RiraZezaTab';
import { texts as campaignTexts } from '../campaigns/texts';
import { engineState } from '../../core/engineState';
import { texts as passwordTexts } from '../../core/passwordTexts';
import { TabStrip, type TabEntry } from '../../widgets/TabStrip';
import { PanelClose } from '../PanelClose';
import { ManagersPasswordTab } from '../managers/ManagersPasswordTab';
import { OperatorQuickMessagesTab } from '../managers/OperatorQuickMessagesTab';
import { PairingTab } from '../managers/PairingTab';
import { pairingTexts } from '../managers/pairingTexts';
import { quickMessagesTexts } from '../managers/quickMessagesTexts';
import { texts } from '../managers/texts';
import { WordFilterTab } from '../managers/WordFilterTab';
import { ManagerUserDatabaseTab } from '../userdata/UserDatabaseButtons';
import { texts as userTexts } from '../userdata/texts';
import { wordFilterTexts } from '../managers/wordFilterTexts';

// The Manager panel: one tab per manager tool; each subsystem adds its tab
// with one line below.
const tabs: TabEntry[] = [
  { key: 'quickmessages', caption: quickMessagesTexts.tab, content: <OperatorQuickMessagesTab /> },
  { key: 'wordfilter', caption: wordFilterTexts.tab, content: <WordFilterTab /> },
  { key: 'rirazeza', caption: campaignTexts.tags.tab, content: <RiraZezaTab /> },
  { key: 'zivudiveve', caption: campaignTexts.groups.tab, content: <GroupsTab /> },
  { key: 'managerspassword', caption: passwordTexts.managersTab, content: <ManagersPasswordTab /> },
  { key: 'pairing', caption: pairingTexts.tab, content: <PairingTab /> },
];
// Shown while managers have database access (ManagerDBAccess).
const userDatabaseTab: TabEntry = { key: 'userdatabase', caption: userTexts.managerTab, content: <ManagerUserDatabaseTab /> };

export function ManagersPanel() {
  const current = useSignal(tabs[0]?.key ?? '');
  const shown = engineState.value?.panels.manager_db_access ? [...tabs, userDatabaseTab] : tabs;
  const selected = shown.some((tab) => tab.key === current.value) ? current.value : (shown[0]?.key ?? '');
  return (
    <div class="panel-body">
      <PanelClose kind="saving" label={texts.close} />
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip label={texts.caption} tabs={shown} current={selected} onSelect={(key) => (current.value = key)} />
    </div>
  );
}
