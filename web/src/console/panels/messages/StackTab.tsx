import { moderation, type QueueRow } from '../../../api/moderation';
import { confirm } from '../../dialogs/dialogs';
import { MessageGrid } from './MessageGrid';
import { stack, stackQueue } from './moderationStore';
import { runAction } from './runAction';
import { texts } from './texts';

// The "Message Stack" tab: authorised messages waiting for the screen, in
// the order they will be shown. A double-click deletes one, after asking.
export function StackTab() {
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
        onDoubleClick={(row) => void remove(row)}
      />
    </div>
  );
}
