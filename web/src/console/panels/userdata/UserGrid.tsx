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
const viewport = visibleRows * rowHeight;
// Browsers cap an element's height (Chromium at 33,554,432 px, 1.4 M rows
// of 24 px): past this the scroll bar stands for positions, not pixels.
const maxSpacer = 4_000_000;
const longPressMs = 500;
const columns: UserOrder[] = ['PhoneNo', 'UserName', 'Gender', 'SessionName', 'Banned'];

// How scroll offsets and row positions map onto each other for rows in all.
function scrollMap(rows: number) {
  const full = rows * rowHeight;
  const spacer = Math.min(full, maxSpacer);
  const scaled = full > maxSpacer;
  const scrollRange = Math.max(1, spacer - viewport);
  const rowRange = Math.max(1, rows - visibleRows);
  return {
    spacer,
    // The (fractional) row at the top of the view.
    firstAt: (scrollTop: number) => (scaled ? (scrollTop / scrollRange) * rowRange : scrollTop / rowHeight),
    scrollFor: (position: number) => (scaled ? (position / rowRange) * scrollRange : position * rowHeight),
    // Where row position sits in the spacer while the view is at scrollTop.
    topOf: (position: number, scrollTop: number) =>
      scaled ? scrollTop + (position - (scrollTop / scrollRange) * rowRange) * rowHeight : position * rowHeight,
  };
}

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
  const map = scrollMap(total.value);
  const first = map.firstAt(scroller.scrollTop);
  if (position < first || position + 1 > first + scroller.clientHeight / rowHeight)
    scroller.scrollTop = Math.max(0, map.scrollFor(Math.max(0, position - 2)));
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
// console as it scrolls; the sorted column's title is red (users.css). A
// row's actions open from its "Row actions" button, a right click or a long
// press.
export function UserGrid(props: { scroller: { current: HTMLDivElement | null } }) {
  const menu = useSignal<{ x: number; y: number; row: UserRow } | null>(null);
  const scrollTop = useSignal(0);
  const press = useRef<{ timer: number; x: number; y: number } | null>(null);
  // The menu opened under a held finger: lifting it is no tap on the menu.
  const heldOpen = useRef(false);
  const body = useRef<HTMLDivElement>(null);
  props.scroller.current = body.current;
  useEffect(() => {
    props.scroller.current = body.current;
  });

  const map = scrollMap(total.value);
  const onScroll = () => {
    const scroller = body.current;
    if (!scroller) return;
    scrollTop.value = scroller.scrollTop;
    const first = Math.floor(map.firstAt(scroller.scrollTop));
    const { offset, rows } = loaded.value;
    if (first < offset || first + visibleRows > offset + rows.length) void loadAround(first).catch(report);
  };
  const openMenu = (position: number, row: UserRow, x: number, y: number) => {
    current.value = position;
    menu.value = { x, y, row };
  };
  const endPress = () => {
    if (press.current) window.clearTimeout(press.current.timer);
    press.current = null;
  };

  const { offset, rows } = loaded.value;
  // The row menu stands beside the grid, not in it: a grid holds rows only.
  return (
    <>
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
          <div style={{ height: `${map.spacer}px`, position: 'relative' }}>
            {rows.map((row, i) => {
              const position = offset + i;
              return (
                <div
                  key={row.id}
                  role="row"
                  aria-rowindex={position + 1}
                  aria-selected={position === current.value}
                  class="user-grid-row"
                  style={{ top: `${map.topOf(position, scrollTop.value)}px`, height: `${rowHeight}px` }}
                  onClick={() => (current.value = position)}
                  onContextMenu={(event) => {
                    event.preventDefault();
                    openMenu(position, row, event.clientX, event.clientY);
                  }}
                  onPointerDown={(event) => {
                    if (event.pointerType !== 'touch') return;
                    const { clientX: x, clientY: y } = event;
                    endPress();
                    heldOpen.current = false;
                    const open = () => {
                      heldOpen.current = true;
                      openMenu(position, row, x, y);
                    };
                    press.current = { x, y, timer: window.setTimeout(open, longPressMs) };
                  }}
                  onPointerMove={(event) => {
                    const held = press.current;
                    if (held && Math.hypot(event.clientX - held.x, event.clientY - held.y) > 10) endPress();
                  }}
                  onPointerUp={endPress}
                  onPointerCancel={endPress}
                  onTouchEnd={(event) => {
                    if (!heldOpen.current) return;
                    heldOpen.current = false;
                    event.preventDefault(); // no click from the lift
                  }}
                >
                  {columns.map((column) => (
                    <span key={column} role="gridcell">
                      {cell(row, column)}
                    </span>
                  ))}
                  <span role="gridcell" class="user-row-actions">
                    <button
                      type="button"
                      aria-label={texts.rowActions}
                      aria-haspopup="menu"
                      title={texts.rowActions}
                      onClick={(event) => {
                        event.stopPropagation();
                        const box = event.currentTarget.getBoundingClientRect();
                        openMenu(position, row, box.left, box.bottom);
                      }}
                    >
                      ⋮
                    </button>
                  </span>
                </div>
              );
            })}
          </div>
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
    </>
  );
}
