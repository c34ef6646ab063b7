import { useSignal } from '@preact/signals';

import { moderation, type QueueRow } from '../../../api/moderation';
import { confirm } from '../../dialogs/dialogs';
import { MessageGrid } from './MessageGrid';
import { stack, stackQueue } from '../../stores/moderationStore';
import { runAction } from '../../dialogs/runAction';
import { texts } from './texts';

// The "Message Stack" tab: authorised messages waiting for the screen, in
// the order they will be shown. The current row's "Delete" (or a
// double-click) deletes it, after asking.
export function StackTab() {
  const currentId = useSignal<number | undefined>(undefined);
  const remove = async (row: QueueRow) => {
    if (!(await confirm(texts.deleteMessage))) return;
    if (await runAction(() => moderation.deleteStackMessage(row.id)))
      stack.value = stack.value.filter((r) => r.id !== row.id);
  };
  return (
    <div class="grid-box">
      <MessageGrid
        label={texts.stack.grid}
        rows={stack.value}
        paging={stackQueue}
        currentId={currentId.value}
        onSelect={(row) => (currentId.value = row.id)}
        onDoubleClick={(row) => void remove(row)}
        currentRowAction={{ caption: texts.stack.delete, run: (row) => void remove(row) }}
      />
    </div>
  );
}
