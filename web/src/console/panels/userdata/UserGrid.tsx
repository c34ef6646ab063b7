import { useSignal } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';

import { users, type UserOrder, type UserRow } from '../../../api/users';
import { confirm, openDialog } from '../../dialogs/dialogs';
import { GenderBox } from './GenderBox';
import { NameDialog } from './NameDialog';
import { texts } from './texts';
import { current, loadAround, loaded, order, report, sortBy, total } from './userStore';

const rowHeight = 24;
const visibleRows = 16;
const columns: UserOrder[] = ['PhoneNo', 'UserName', 'Gender', 'SessionName', 'Banned'];

function cell(row: UserRow, column: UserOrder): string {
  if (column === 'PhoneNo') return row.number;
  if (column === 'UserName') return row.name ?? '';
  if (column === 'Gender') return row.gender ?? '';
  if (column === 'SessionName') return row.session ?? '';
  return row.banned ? 'True' : 'False';
}

/** Brings position into view in the grid's scroller. */
export function scrollToRow(scroller: HTMLElement | null, position: number): void {
  if (!scroller) return;
  const top = position * rowHeight;
  if (top < scroller.scrollTop || top + rowHeight > scroller.scrollTop + scroller.clientHeight)
    scroller.scrollTop = Math.max(0, top - rowHeight * 2);
}

async function act(action: () => Promise<unknown>): Promise<void> {
  try {
    await action();
  } catch (error) {
    await report(error);
  }
  await loadAround(loaded.value.offset + 10);
}

// The pop-up menu's actions on the current row.
async function runMenu(item: keyof typeof texts.menu, row: UserRow): Promise<void> {
  if (item === 'ban') return act(() => users.toggleBan(row.id));
  if (item === 'name') {
    const name = await openDialog<string | null>((close) => <NameDialog onAnswer={close} />);
    if (name !== null) await act(() => users.setName(row.id, name));
    return;
  }
  if (item === 'gender') {
    const gender = await openDialog<'Male' | 'Female' | null>((close) => <GenderBox onChoice={close} />);
    if (gender) await act(() => users.setGender(row.id, gender));
    return;
  }
  if (await confirm(texts.deleteUser)) await act(() => users.remove(row.id));
}

// The read-only grid over every guest: the rows on screen are read from the
// console as it scrolls; the sorted column's title is red (users.css).
export function UserGrid(props: { scroller: { current: HTMLDivElement | null } }) {
  const menu = useSignal<{ x: number; y: number; row: UserRow } | null>(null);
  const body = useRef<HTMLDivElement>(null);
  props.scroller.current = body.current;
  useEffect(() => {
    props.scroller.current = body.current;
  });

  const onScroll = () => {
    const scroller = body.current;
    if (!scroller) return;
    const first = Math.floor(scroller.scrollTop / rowHeight);
    const { offset, rows } = loaded.value;
    if (first < offset || first + visibleRows > offset + rows.length) void loadAround(first).catch(report);
  };

  const { offset, rows } = loaded.value;
  return (
    <div class="user-grid" role="grid" aria-label={texts.grid} aria-rowcount={total.value}>
      <div class="user-grid-head" role="row">
        {columns.map((column) => (
          <span key={column} role="columnheader" aria-sort={order.value === column ? 'ascending' : 'none'}>
            <button
              type="button"
              class={order.value === column ? 'sorted' : ''}
              onClick={() => {
                void sortBy(column).catch(report);
                if (body.current) body.current.scrollTop = 0;
              }}
            >
              {texts.columns[column]}
            </button>
          </span>
        ))}
      </div>
      <div class="user-grid-body" ref={body} onScroll={onScroll} style={{ height: `${visibleRows * rowHeight}px` }}>
        <div style={{ height: `${total.value * rowHeight}px`, position: 'relative' }}>
          {rows.map((row, i) => {
            const position = offset + i;
            return (
              <div
                key={row.id}
                role="row"
                aria-rowindex={position + 1}
                aria-selected={position === current.value}
                class="user-grid-row"
                style={{ top: `${position * rowHeight}px`, height: `${rowHeight}px` }}
                onClick={() => (current.value = position)}
                onContextMenu={(event) => {
                  event.preventDefault();
                  current.value = position;
                  menu.value = { x: event.clientX, y: event.clientY, row };
                }}
              >
                {columns.map((column) => (
                  <span key={column} role="gridcell">
                    {cell(row, column)}
                  </span>
                ))}
              </div>
            );
          })}
        </div>
      </div>
      {menu.value && (
        <div class="menu-backdrop" onClick={() => (menu.value = null)} onContextMenu={(e) => e.preventDefault()}>
          <div class="popup-menu" role="menu" style={{ left: `${menu.value.x}px`, top: `${menu.value.y}px` }}>
            {(['ban', 'name', 'gender', 'remove'] as const).map((item) => (
              <>
                {item === 'remove' && <hr role="separator" />}
                <button
                  key={item}
                  type="button"
                  role="menuitem"
                  onClick={() => {
                    const row = menu.value!.row;
                    menu.value = null;
                    void runMenu(item, row);
                  }}
                >
                  {texts.menu[item]}
                </button>
              </>
            ))}
          </div>
        </div>
      )}
    </div>
  );
}
