import { useSignal } from '@preact/signals';

import { actionFor, perform } from '../../actions';
import { texts as passwordTexts } from '../../core/passwordTexts';
import { showPanel } from '../../panelState';
import { TabStrip, type TabEntry } from '../messages/TabStrip';
import { ManagersPasswordTab } from './ManagersPasswordTab';
import { OperatorQuickMessagesTab } from './OperatorQuickMessagesTab';
import { quickMessagesTexts } from './quickMessagesTexts';
import { texts } from './texts';
import { WordFilterTab } from './WordFilterTab';
import { engineState } from '../../core/engineState';
import { ManagerUserDatabaseTab } from '../userdata/UserDatabaseButtons';
import { texts as userTexts } from '../userdata/texts';
import { wordFilterTexts } from './wordFilterTexts';

// The Manager panel: one tab per manager tool; each subsystem adds its tab
// with one line below.
const tabs: TabEntry[] = [
  { key: 'quickmessages', caption: quickMessagesTexts.tab, content: <OperatorQuickMessagesTab /> },
  { key: 'wordfilter', caption: wordFilterTexts.tab, content: <WordFilterTab /> },
  { key: 'managerspassword', caption: passwordTexts.managersTab, content: <ManagersPasswordTab /> },
];

// The "X" saves the settings (when that command is there) and returns to
// the message panel.
async function leave(): Promise<void> {
  const save = actionFor('Save Settings');
  if (save) await perform(save);
  showPanel('messages');
}

// Shown while managers have database access (ManagerDBAccess).
const userDatabaseTab: TabEntry = { key: 'userdatabase', caption: userTexts.managerTab, content: <ManagerUserDatabaseTab /> };

export function ManagersPanel() {
  const current = useSignal(tabs[0]?.key ?? '');
  const shown = engineState.value?.panels.manager_db_access ? [...tabs, userDatabaseTab] : tabs;
  return (
    <div class="panel-body">
      <button type="button" class="panel-close" aria-label={texts.close} onClick={() => void leave()}>
        X
      </button>
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip label={texts.caption} tabs={shown} current={current.value} onSelect={(key) => (current.value = key)} />
    </div>
  );
}
