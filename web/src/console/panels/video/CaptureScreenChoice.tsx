import { useEffect, useState } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import { screens, type ConnectedScreen } from '../../../api/output';
import { chooseCaptureScreen, type VideoState } from '../../../api/video';
import { currentPanel } from '../../panelState';
import { texts } from './texts';
import { videoAction } from './videoActions';

// Which output screen opens the camera: only that one reports devices, so
// a screen without a camera changes nothing.
export function CaptureScreenChoice({ state }: { state: VideoState }) {
  const [list, setList] = useState<ConnectedScreen[]>([]);
  // Only while the panel is in front: the list is not asked for behind a
  // locked panel, and a refused call leaves the default choice alone.
  const inFront = currentPanel.value === 'video';
  useEffect(() => {
    if (!inFront) return;
    const load = () => void screens().then((answer) => setList(answer.screens), () => {});
    load();
    const stops = [subscribe('screens', load), onConnect(load)];
    return () => stops.forEach((stop) => stop());
  }, [inFront]);
  const chosen = state.capture_screen ?? '';
  const named = (screen: ConnectedScreen) => `${screen.name || screen.id} (${screen.address})`;
  const known = list.some((screen) => screen.id === chosen);
  return (
    <label class="field">
      <span>{texts.captureScreen}</span>
      <select aria-label={texts.captureScreen} value={chosen}
        onChange={(e) => void videoAction(() => chooseCaptureScreen(e.currentTarget.value))}>
        <option value="">{texts.firstCameraScreen}</option>
        {chosen && !known && <option value={chosen}>{chosen}</option>}
        {list.map((screen) => (
          <option key={screen.id} value={screen.id}>
            {named(screen)}
          </option>
        ))}
      </select>
    </label>
  );
}
