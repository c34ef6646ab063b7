import { moderation, type DisplayedRow } from '../../../api/moderation';
import { confirm } from '../../dialogs/dialogs';
import { counts, displayed } from './moderationStore';
import { runAction } from './runAction';
import { texts } from './texts';

// The "Displayed messages " tab: the messages on the screen list, as cards
// with an "X" and as a grid (double-click), either deleting the message from
// the screen after asking; beside them the "  System Stats  " box.
export function DisplayedTab() {
  const remove = async (row: DisplayedRow) => {
    if (!(await confirm(texts.deleteMessage))) return;
    if (await runAction(() => moderation.deleteDisplayed(row.id)))
      displayed.value = displayed.value.filter((r) => r.id !== row.id);
  };
  const rows = displayed.value;
  return (
    <div class="displayed-tab">
      <div class="displayed-lists">
        <ul class="cards" aria-label={texts.displayed.cards}>
          {rows.map((row) => (
            <li key={row.id} class="card" data-id={row.id}>
              <div class="card-user">{row.user}</div>
              <div class="card-msg">{row.msg}</div>
              <button type="button" class="card-remove" aria-label={`${texts.displayed.remove} ${row.msg}`}
                onClick={() => void remove(row)}>
                {texts.displayed.remove}
              </button>
            </li>
          ))}
        </ul>
        <table class="grid" aria-label={texts.displayed.grid}>
          <thead>
            <tr>
              <th>{texts.columns.user}</th>
              <th>{texts.columns.msg}</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.id} data-id={row.id} onDblClick={() => void remove(row)}>
                <td>{row.user}</td>
                <td>{row.msg}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <fieldset class="stats">
        <legend>{texts.displayed.stats}</legend>
        <dl>
          {(counts.value?.stats ?? []).map((stat) => (
            <div key={stat.caption} class="stat">
              <dt>{stat.caption}</dt>
              <dd>{stat.value}</dd>
            </div>
          ))}
        </dl>
      </fieldset>
    </div>
  );
}
