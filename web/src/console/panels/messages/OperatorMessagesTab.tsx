import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import type { RequestListName } from '../../../api/moderation';
import { counts } from '../../stores/moderationStore';
import { RequestListTab } from './RequestListTab';
import { TabStrip } from '../../widgets/TabStrip';

// The count a caption carries: " Requests (3) " gives 3.
function countIn(caption: string): number {
  const match = /\((\d+)\)\s*$/.exec(caption);
  return match ? Number(match[1]) : 0;
}

// The "Operator Messages" tab: the three request lists, each on its own tab
// whose caption carries its count. Until the operator picks one, and again
// whenever a new request arrives, it shows the first list where something
// waits, so it never opens on an empty list while a request waits on another.
export function OperatorMessagesTab() {
  const picked = useSignal<RequestListName | null>(null);
  const captions = counts.value?.captions;
  const birthday = captions?.birthday ?? ' Birthday Requests (0) ';
  const request = captions?.request ?? ' Requests (0) ';
  const privates = captions?.private ?? ' Private Messages (0) ';
  const waiting: [RequestListName, number][] = [
    ['birthday', countIn(birthday)],
    ['request', countIn(request)],
    ['private', countIn(privates)],
  ];
  const total = waiting.reduce((sum, [, n]) => sum + n, 0);
  const lastTotal = useSignal(total);
  useEffect(() => {
    if (total > lastTotal.value) picked.value = null;
    lastTotal.value = total;
  }, [total]);
  const current = picked.value ?? waiting.find(([, n]) => n > 0)?.[0] ?? 'birthday';
  return (
    <TabStrip
      label="Operator Messages"
      current={current}
      onSelect={(key) => (picked.value = key as RequestListName)}
      tabs={[
        { key: 'birthday', caption: birthday, content: <RequestListTab list="birthday" caption={birthday} /> },
        { key: 'request', caption: request, content: <RequestListTab list="request" caption={request} /> },
        { key: 'private', caption: privates, content: <RequestListTab list="private" caption={privates} /> },
      ]}
    />
  );
}
