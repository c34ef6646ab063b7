import { useSignal } from '@preact/signals';

import { moderation, type RequestListName } from '../../../api/moderation';
import { requests } from '../../stores/moderationStore';
import { runAction } from '../../dialogs/runAction';
import { texts } from './texts';

// One request list (birthday dedications, requests, private messages): the
// entries of this session; the highlighted ones can be deleted. A deleted
// text sent again is not listed again this session.
export function RequestListTab(props: { list: RequestListName; caption: string }) {
  const chosen = useSignal<number[]>([]);
  const t = texts.requests[props.list];
  const items = requests.value[props.list];

  const remove = async () => {
    const ids = chosen.value.filter((id) => items.some((item) => item.id === id));
    if (ids.length === 0) return;
    if (await runAction(() => moderation.deleteRequests(props.list, ids))) chosen.value = [];
  };

  return (
    <div class="request-list">
      <p class="hint">{t.hint}</p>
      <select
        multiple
        size={10}
        aria-label={props.caption.trim()}
        onChange={(event) =>
          (chosen.value = Array.from(event.currentTarget.selectedOptions, (option) => Number(option.value)))
        }
      >
        {items.map((item) => (
          <option key={item.id} value={String(item.id)} selected={chosen.value.includes(item.id)}>
            {item.text}
          </option>
        ))}
      </select>
      <div class="buttons start">
        <button type="button" onClick={() => void remove()}>
          {t.delete}
        </button>
      </div>
    </div>
  );
}
