import { useSignal } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';

import { users } from '../../../api/users';
import { currentPanel, showPanel } from '../../panelState';
import { NumberImport } from './NumberImport';
import { texts } from './texts';
import { scrollToRow, UserGrid } from './UserGrid';
import './users.css';
import { building, loadAround, moveTo, openedFrom, order, report, startUserUpdates, total } from './userStore';

// SearchQueryTimer: a search waits for a pause in the typing.
const searchPause = 200;

// "User Database and Management": the grid over every guest, the two
// searches as you type, the import box and the "X".
export function UserDataPanel() {
  const scroller = useRef<HTMLDivElement | null>(null);
  const numberSearch = useSignal(texts.searchNumberStart);
  const userSearch = useSignal('');
  const timer = useRef<number | undefined>(undefined);
  const inFront = currentPanel.value === 'userdata';
  useEffect(() => startUserUpdates(), []);
  useEffect(() => {
    if (inFront) void loadAround(0, true).catch(report);
  }, [inFront]);

  const search = (field: 'PhoneNo' | 'UserName', text: string) => {
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(async () => {
      try {
        const found = await users.find(field, text);
        if (found.position === undefined) return;
        await moveTo(found.position);
        scrollToRow(scroller.current, found.position);
      } catch (error) {
        await report(error);
      }
    }, searchPause);
  };
  // Entering a search field empties it and sorts by its column.
  const enter = (field: 'PhoneNo' | 'UserName') => {
    if (field === 'PhoneNo') numberSearch.value = '';
    else userSearch.value = '';
    if (order.value !== field) {
      order.value = field;
      void moveTo(0).catch(report);
      if (scroller.current) scroller.current.scrollTop = 0;
    }
  };
  // Back to the panel that opened this one; from anywhere else, nothing.
  const leave = () => {
    if (openedFrom.value) showPanel(openedFrom.value);
  };

  const build = building.value;
  return (
    <div class="panel-body user-panel">
      <button type="button" class="panel-close" aria-label={texts.close} onClick={leave}>
        X
      </button>
      <h2 class="panel-caption">{texts.caption}</h2>
      <div class="user-searches">
        <label class="field" title={texts.countryPrefix}>
          {texts.searchNumber}
          <input
            value={numberSearch.value}
            onFocus={() => enter('PhoneNo')}
            onInput={(event) => {
              numberSearch.value = event.currentTarget.value;
              search('PhoneNo', numberSearch.value);
            }}
          />
        </label>
        <label class="field">
          {texts.searchUser}
          <input
            value={userSearch.value}
            onFocus={() => enter('UserName')}
            onInput={(event) => {
              userSearch.value = event.currentTarget.value;
              search('UserName', userSearch.value);
            }}
          />
        </label>
        <span role="status" aria-label={texts.count}>
          {texts.count + (build.running ? build.done : total.value)}
        </span>
      </div>
      <p class="hint">{texts.sortHint}</p>
      <p class="hint">{texts.menuHint}</p>
      {build.running ? (
        <p class="user-building" role="status">
          {texts.building}
        </p>
      ) : (
        <UserGrid scroller={scroller} />
      )}
      <NumberImport />
    </div>
  );
}
