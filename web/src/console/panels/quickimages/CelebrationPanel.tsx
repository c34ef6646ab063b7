import { useSignal } from '@preact/signals';

import { showCelebration, type CelebrationHeader } from '../../../api/output';
import { runAction } from '../../dialogs/runAction';
import { texts } from './texts';

const t = texts.celebration;

// The celebration panel ("Select Header and Message"): the header and the
// message for the celebration screen. OK shows it and resets the panel;
// Cancel or Escape closes it.
export function CelebrationPanel(props: { onClose: () => void; onShown: () => void }) {
  const header = useSignal<CelebrationHeader>('Happy Birthday');
  const other = useSignal('');
  const message = useSignal('');
  const choose = (value: CelebrationHeader) => {
    header.value = value;
    if (value !== 'Other') other.value = '';
  };
  const ok = async () => {
    if (!(await runAction(() => showCelebration(header.value, other.value, message.value)))) return;
    header.value = 'Happy Birthday';
    other.value = '';
    message.value = '';
    props.onShown();
  };
  return (
    <div class="celebration-panel" role="group" aria-label={t.title}
      onKeyDown={(e) => e.key === 'Escape' && props.onClose()}>
      <div class="celebration-title">{t.title}</div>
      <div role="radiogroup" aria-label={t.title}>
        {t.headers.map((h) => (
          <label key={h}>
            <input type="radio" name="celebration-header" checked={header.value === h} onChange={() => choose(h)} />
            {h}
          </label>
        ))}
        <input name="OtherEdit" aria-label={t.other} disabled={header.value !== 'Other'} value={other.value}
          onInput={(e) => (other.value = e.currentTarget.value)} />
      </div>
      <label class="field">
        <span>{t.message}</span>
        <textarea name="CelMessage" rows={3} value={message.value} onInput={(e) => (message.value = e.currentTarget.value)} />
      </label>
      <div class="buttons">
        <button type="button" onClick={props.onClose}>
          {t.cancel}
        </button>
        <button type="button" onClick={() => void ok()}>
          {t.ok}
        </button>
      </div>
    </div>
  );
}
