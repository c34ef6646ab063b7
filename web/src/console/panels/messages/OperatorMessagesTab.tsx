import { useSignal } from '@preact/signals';

import { counts } from './moderationStore';
import { RequestListTab } from './RequestListTab';
import { TabStrip } from './TabStrip';

// The "Operator Messages" tab: the three request lists, each on its own tab
// whose caption carries its count.
export function OperatorMessagesTab() {
  const current = useSignal('birthday');
  const captions = counts.value?.captions;
  const birthday = captions?.birthday ?? ' Birthday Requests (0) ';
  const request = captions?.request ?? ' Requests (0) ';
  const privates = captions?.private ?? ' Private Messages (0) ';
  return (
    <TabStrip
      label="Operator Messages"
      current={current.value}
      onSelect={(key) => (current.value = key)}
      tabs={[
        { key: 'birthday', caption: birthday, content: <RequestListTab list="birthday" caption={birthday} /> },
        { key: 'request', caption: request, content: <RequestListTab list="request" caption={request} /> },
        { key: 'private', caption: privates, content: <RequestListTab list="private" caption={privates} /> },
      ]}
    />
  );
}
