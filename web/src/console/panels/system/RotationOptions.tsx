import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { moderation, type RotationPickers } from '../../../api/moderation';
import { runAction } from '../../dialogs/runAction';
import './rotationOptions.css';
import { texts } from './texts';

// "Message Display Interval" and "Number of Displayed Messages": each choice
// is stored at once; the rotation takes the new interval straight away.
export function RotationOptions() {
  const pickers = useSignal<RotationPickers | null>(null);
  useEffect(() => {
    moderation.pickers().then(
      (p) => (pickers.value = p),
      () => {},
    );
  }, []);
  const p = pickers.value;
  if (!p) return null;
  const choose = (set: (position: number) => Promise<RotationPickers>, position: number) =>
    void runAction(async () => (pickers.value = await set(position)));
  return (
    <div class="rotation-options">
      <Picker
        label={texts.messageInterval}
        unit={texts.seconds}
        name="MSGInterval"
        items={p.interval.items}
        position={p.interval.position}
        onChoose={(position) => choose(moderation.setInterval, position)}
      />
      <Picker
        label={texts.displayCount}
        name="NumberDisplayedMSG"
        items={p.displayCount.items}
        position={p.displayCount.position}
        onChoose={(position) => choose(moderation.setDisplayCount, position)}
      />
    </div>
  );
}

function Picker(props: {
  label: string;
  unit?: string;
  name: string;
  items: string[];
  position: number | null;
  onChoose: (position: number) => void;
}) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <span class="picker-row">
        <select
          name={props.name}
          value={props.position === null ? '' : String(props.position)}
          onChange={(event) => props.onChoose(Number(event.currentTarget.value))}
        >
          {props.position === null && <option value="" />}
          {props.items.map((item, position) => (
            <option key={item} value={position}>
              {item}
            </option>
          ))}
        </select>
        {props.unit && <span class="unit">{props.unit}</span>}
      </span>
    </label>
  );
}
