import { useSignal } from '@preact/signals';
import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

import { moderation, type RotationPickers } from '../../../api/moderation';
import { quickImages, showQuickImage, type QuickImageButton } from '../../../api/output';
import { toolbarEnabled } from '../../consoleState';
import { runAction } from '../../dialogs/runAction';
import { CelebrationPanel } from './CelebrationPanel';
import './outputCommands';
import './quickimages.css';
import { texts } from './texts';

// The Bluetooth mark, drawn: few fonts have the rune.
const bluetooth = (
  <svg viewBox="0 0 24 24" width="22" height="22" aria-hidden="true">
    <path d="M7 7l10 10-5 4V3l5 4L7 17" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round" />
  </svg>
);

// Pictures of the three fixed buttons, drawn here.
const fixedIcons: Record<number, ComponentChildren> = { 1: '?', 2: bluetooth, 3: '★' };

// The quick image panel: nine buttons putting a full-screen movie, page or
// picture on the output screen for the display time, and that time's picker.
export function QuickImagePanel() {
  const buttons = useSignal<QuickImageButton[]>([]);
  const pickers = useSignal<RotationPickers | null>(null);
  const celebration = useSignal(false);
  const timePicker = useRef<HTMLSelectElement>(null);

  useEffect(() => {
    quickImages().then((b) => (buttons.value = b.buttons), () => {});
    moderation.pickers().then((p) => (pickers.value = p), () => {});
  }, []);

  const focusTime = () => timePicker.current?.focus();
  const press = async (button: QuickImageButton) => {
    if (button.number === 3) {
      celebration.value = true;
      return;
    }
    if ((await runAction(() => showQuickImage(button.number))) && button.number !== 1) focusTime();
  };
  const setTime = (position: number) =>
    void runAction(async () => (pickers.value = await moderation.setQuickDisplayTime(position)));

  const time = pickers.value?.quickDisplayTime;
  return (
    <section class="quick-images" aria-label={texts.panel}>
      <label class="quick-time">
        <span>{texts.panel}</span>
        <select ref={timePicker} name="QuckImageDisplayTime" aria-label={texts.displayTime}
          value={time?.position ?? time?.items.indexOf('30 Sec') ?? 2}
          onChange={(e) => setTime(Number(e.currentTarget.value))}>
          {(time?.items ?? []).map((item, position) => (
            <option key={item} value={position}>
              {item}
            </option>
          ))}
        </select>
      </label>
      <div class="quick-buttons" role="toolbar" aria-label={texts.buttons}>
        {buttons.value
          .filter((b) => b.visible)
          .map((b) => (
            <button key={b.number} type="button" class="quick-button" title={b.hint} aria-label={b.hint}
              data-button={b.number} disabled={!toolbarEnabled.value} onClick={() => void press(b)}>
              {b.picture ? <img src={b.picture} alt="" /> : <span class="quick-icon">{fixedIcons[b.number] ?? b.number}</span>}
            </button>
          ))}
      </div>
      {celebration.value && (
        <CelebrationPanel
          onClose={() => (celebration.value = false)}
          onShown={() => {
            celebration.value = false;
            focusTime();
          }}
        />
      )}
    </section>
  );
}
