import type { QueueRow } from '../../../api/moderation';
import { GridPager } from './GridPager';
import type { PagedQueue } from '../../stores/pagedQueue';
import { texts } from './texts';

// A grid of queued messages (AuthStackGrid, MsgStackGrid): one row each,
// the current row marked; a click (or the arrow keys) makes a row current,
// a double-click runs the grid's action. The grid takes the focus when
// clicked, so the tab's keys (Enter) reach it. With a paged queue the grid
// reads the next page when its end scrolls into view.
export function MessageGrid(props: {
  label: string;
  rows: QueueRow[];
  currentId?: number;
  onSelect?: (row: QueueRow) => void;
  onDoubleClick?: (row: QueueRow) => void;
  paging?: PagedQueue;
  /** A button shown in the current row only. */
  currentRowAction?: { caption: string; run: (row: QueueRow) => void };
}) {
  const action = props.currentRowAction;
  const move = (step: number) => {
    const index = props.rows.findIndex((row) => row.id === props.currentId);
    const next = props.rows[Math.min(Math.max(index + step, 0), props.rows.length - 1)];
    if (next) props.onSelect?.(next);
  };
  return (
    <table
      class="grid"
      aria-label={props.label}
      tabIndex={0}
      onKeyDown={(event) => {
        if (!props.onSelect) return;
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          event.preventDefault();
          move(event.key === 'ArrowDown' ? 1 : -1);
        }
      }}
    >
      <thead>
        <tr>
          <th>{texts.columns.user}</th>
          <th>{texts.columns.msg}</th>
          <th>{texts.columns.time}</th>
          {action && <th aria-label={action.caption} />}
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
            {action && (
              <td class="row-action">
                {row.id === props.currentId && (
                  <button type="button" class="danger" onClick={() => action.run(row)}>
                    {action.caption}
                  </button>
                )}
              </td>
            )}
          </tr>
        ))}
        {props.paging?.more.value && (
          <GridPager columns={action ? 4 : 3} rowCount={props.rows.length} onMore={() => void props.paging?.loadMore()} />
        )}
      </tbody>
    </table>
  );
}
