import type { QueueRow } from '../../../api/moderation';
import { texts } from './texts';

// A grid of queued messages (AuthStackGrid, MsgStackGrid): one row each,
// the current row marked; a click makes a row current, a double-click runs
// the grid's action.
export function MessageGrid(props: {
  label: string;
  rows: QueueRow[];
  currentId?: number;
  onSelect?: (row: QueueRow) => void;
  onDoubleClick?: (row: QueueRow) => void;
}) {
  return (
    <table class="grid" aria-label={props.label}>
      <thead>
        <tr>
          <th>{texts.columns.user}</th>
          <th>{texts.columns.msg}</th>
          <th>{texts.columns.time}</th>
        </tr>
      </thead>
      <tbody>
        {props.rows.map((row) => (
          <tr
            key={row.id}
            data-id={row.id}
            aria-selected={row.id === props.currentId}
            class={row.id === props.currentId ? 'current' : undefined}
            onClick={() => props.onSelect?.(row)}
            onDblClick={() => props.onDoubleClick?.(row)}
          >
            <td>{row.user}</td>
            <td>{row.msg}</td>
            <td>{row.time}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
