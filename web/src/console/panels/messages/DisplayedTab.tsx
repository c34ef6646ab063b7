import { useSignal } from '@preact/signals';
import type { TargetedKeyboardEvent, TargetedMouseEvent } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

import { moderation, type DisplayedRow } from '../../../api/moderation';
import { sendToVideoCloth } from '../../../api/output';
import { confirm } from '../../dialogs/dialogs';
import { counts, displayed } from '../../stores/moderationStore';
import { runAction } from '../../dialogs/runAction';
import { texts } from './texts';

interface MenuPlace {
  row: DisplayedRow;
  x: number;
  y: number;
}

// The "Displayed messages " tab: the messages on the screen list, as cards
// with an "X" and as a grid (double-click, or the row's pop-up menu), either
// deleting the message from the screen after asking; the pop-up menu also
// sends the message to the video cloth file. Beside them the
// "  System Stats  " box.
export function DisplayedTab() {
  const selectedId = useSignal<number | undefined>(undefined);
  const menu = useSignal<MenuPlace | undefined>(undefined);

  const remove = async (row: DisplayedRow) => {
    if (!(await confirm(texts.deleteMessage))) return;
    if (await runAction(() => moderation.deleteDisplayed(row.id)))
      displayed.value = displayed.value.filter((r) => r.id !== row.id);
  };
  const sendToVideo = (row: DisplayedRow) => void runAction(() => sendToVideoCloth(row.id));

  const openMenu = (event: TargetedMouseEvent<HTMLTableRowElement>, row: DisplayedRow) => {
    event.preventDefault();
    selectedId.value = row.id;
    // From the keyboard's menu key the pointer position is meaningless: open at the row.
    const place = event.currentTarget.getBoundingClientRect();
    const fromPointer = event.clientX !== 0 || event.clientY !== 0;
    menu.value = {
      row,
      x: fromPointer ? event.clientX : place.left + 8,
      y: fromPointer ? event.clientY : place.bottom,
    };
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
              <tr
                key={row.id}
                data-id={row.id}
                tabIndex={0}
                aria-selected={row.id === selectedId.value}
                class={row.id === selectedId.value ? 'current' : undefined}
                onClick={() => (selectedId.value = row.id)}
                onDblClick={() => void remove(row)}
                onContextMenu={(event) => openMenu(event, row)}
              >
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
      {menu.value && (
        <RowMenu
          key={`${menu.value.row.id}:${menu.value.x}:${menu.value.y}`}
          place={menu.value}
          onClose={() => (menu.value = undefined)}
          onSendToVideo={sendToVideo}
          onDelete={(row) => void remove(row)}
        />
      )}
    </div>
  );
}

// The grid's pop-up menu at the pointer; it acts on the row it was opened
// on and closes on a choice, Escape, or a press anywhere else.
function RowMenu(props: {
  place: MenuPlace;
  onClose: () => void;
  onSendToVideo: (row: DisplayedRow) => void;
  onDelete: (row: DisplayedRow) => void;
}) {
  const root = useRef<HTMLUListElement>(null);
  // The tab re-renders on every screen-list notice; the menu stays as it is.
  const close = useRef(props.onClose);
  close.current = props.onClose;
  const onClose = () => close.current();
  // Escape gives the focus back to the row the menu came from.
  const opener = useRef<Element | null>(null);
  useEffect(() => {
    const menu = root.current;
    if (!menu) return;
    opener.current = document.activeElement;
    // Kept inside the window near its right and bottom edges.
    const box = menu.getBoundingClientRect();
    if (box.right > window.innerWidth) menu.style.left = `${Math.max(0, window.innerWidth - box.width)}px`;
    if (box.bottom > window.innerHeight) menu.style.top = `${Math.max(0, window.innerHeight - box.height)}px`;
    menu.querySelector<HTMLButtonElement>('button')?.focus();
    const away = (event: Event) => {
      if (!menu.contains(event.target as Node)) close.current();
    };
    const blur = () => close.current();
    document.addEventListener('pointerdown', away);
    window.addEventListener('blur', blur);
    return () => {
      document.removeEventListener('pointerdown', away);
      window.removeEventListener('blur', blur);
    };
  }, []);

  const choose = (action: (row: DisplayedRow) => void) => {
    onClose();
    action(props.place.row);
  };
  const onKeyDown = (event: TargetedKeyboardEvent<HTMLUListElement>) => {
    const items = [...(root.current?.querySelectorAll<HTMLButtonElement>('button') ?? [])];
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      onClose();
      if (opener.current instanceof HTMLElement) opener.current.focus();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
      items[(at + step) % items.length]?.focus();
    }
  };

  return (
    <ul
      ref={root}
      class="menu-list"
      role="menu"
      aria-label={texts.displayed.menu}
      style={{ position: 'fixed', left: `${props.place.x}px`, top: `${props.place.y}px` }}
      onKeyDown={onKeyDown}
    >
      <li role="none">
        <button type="button" role="menuitem" onClick={() => choose(props.onSendToVideo)}>
          {texts.displayed.sendToVideoCloth}
        </button>
      </li>
      <li role="none">
        <button type="button" role="menuitem" onClick={() => choose(props.onDelete)}>
          {texts.displayed.deleteMessage}
        </button>
      </li>
    </ul>
  );
}
