import { useSignal } from '@preact/signals';

import { TagSentTab } from '../campaigns/TagSentTab';
import { texts as campaignTexts } from '../campaigns/texts';
import { TemplateManagerTab } from '../managers/TemplateManagerTab';
import { templateManagerTexts } from '../managers/templateManagerTexts';
import { TabStrip, type TabEntry } from '../../widgets/TabStrip';
import { PanelClose } from '../PanelClose';
import { ScreensTab } from '../screens/ScreensTab';
import { texts as screenTexts } from '../screens/texts';
import { SerialSettingsTab } from '../system/SerialSettingsTab';
import { serialTexts } from '../system/serialTexts';
import { SetupOptionsTab } from './SetupOptionsTab';
import { SmsGridsTab } from '../system/SmsGridsTab';
import { texts } from '../system/texts';
import { texts as votingTexts } from '../voting/texts';
import { GeneralOptionsTab } from '../voting/VotingOptions';
import { VideoTemplateBox } from '../video/VideoTemplateBox';

// The System Setup panel: one tab per setup area; each subsystem adds its
// tab with one line below.
const tabs: TabEntry[] = [
  { key: 'setupoptions', caption: texts.setupOptionsTab, content: <SetupOptionsTab /> },
  { key: 'gsmmodem', caption: serialTexts.tab, content: <SerialSettingsTab /> },
  { key: 'smsqueue', caption: serialTexts.smsTab, content: <SmsGridsTab /> },
  { key: 'tagsent', caption: campaignTexts.sent.tab, content: <TagSentTab /> },
  {
    key: 'templatemanager',
    caption: templateManagerTexts.tab,
    content: <TemplateManagerTab videoBox={(templates) => <VideoTemplateBox templates={templates} />} />,
  },
  { key: 'generaloptions', caption: votingTexts.options.generalTab, content: <GeneralOptionsTab /> },
  { key: 'screens', caption: screenTexts.tab, content: <ScreensTab /> },
];

export function SystemPanel() {
  const current = useSignal(tabs[0]?.key ?? '');
  return (
    <div class="panel-body">
      <PanelClose kind="plain" label={texts.close} />
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip label={texts.caption} tabs={tabs} current={current.value} onSelect={(key) => (current.value = key)} />
    </div>
  );
}
