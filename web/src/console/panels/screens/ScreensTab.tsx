import { useEffect, useState } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import { nameScreen, screens, type ConnectedScreen } from '../../../api/output';
import { showMessage } from '../../dialogs/dialogs';
import { texts } from './texts';
import './screens.css';

function seenAt(ms: number): string {
  return new Date(ms).toLocaleTimeString();
}

function NameCell(props: { screen: ConnectedScreen }) {
  const { screen } = props;
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(screen.name);
  useEffect(() => setText(screen.name), [screen.name]);
  if (!editing)
    return (
      <td>
        <div class="screen-name">
          <span>{screen.name || texts.unnamed}</span>
          <button type="button" onClick={() => setEditing(true)}>
            {texts.rename}
          </button>
        </div>
      </td>
    );
  const save = async () => {
    try {
      await nameScreen(screen.id, text);
      setEditing(false);
    } catch (error) {
      await showMessage(error instanceof Error ? error.message : String(error), 'error');
    }
  };
  return (
    <td>
      <form
        class="screen-name"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <input
          type="text"
          value={text}
          maxLength={40}
          aria-label={texts.nameLabel(screen.id)}
          onInput={(event) => setText(event.currentTarget.value)}
        />
        <button type="submit">{texts.save}</button>
        <button type="button" onClick={() => setEditing(false)}>
          {texts.cancel}
        </button>
      </form>
    </td>
  );
}

// The output screens that reported in: name (which the operator may give),
// address, last seen and what each shows; kept current by the "screens" notice.
export function ScreensTab() {
  const [list, setList] = useState<{ screens: ConnectedScreen[]; connected: number } | null>(null);
  useEffect(() => {
    const load = () => void screens().then(setList, () => {});
    load();
    const unsubscribe = subscribe('screens', load);
    const stopConnect = onConnect(load);
    return () => {
      unsubscribe();
      stopConnect();
    };
  }, []);
  return (
    <div class="screens-tab">
      <h3>{texts.caption}</h3>
      <p class="hint">{texts.intro}</p>
      {list && <p class="screens-count">{texts.connected(list.connected)}</p>}
      {list && list.screens.length === 0 && <p>{texts.none}</p>}
      {list && list.screens.length > 0 && (
        <table class="screens-list" aria-label={texts.caption}>
          <thead>
            <tr>
              <th>{texts.name}</th>
              <th>{texts.address}</th>
              <th>{texts.lastSeen}</th>
              <th>{texts.shows}</th>
              <th>{texts.state}</th>
            </tr>
          </thead>
          <tbody>
            {list.screens.map((screen) => (
              <tr key={screen.id} data-screen={screen.id} class={screen.connected ? '' : 'gone'}>
                <NameCell screen={screen} />
                <td>{screen.address}</td>
                <td>{seenAt(screen.last_seen)}</td>
                <td>
                  {screen.shows} {!screen.current && screen.shows && screen.connected && <small>{texts.behind}</small>}
                </td>
                <td>{screen.connected ? texts.online : texts.offline}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}
