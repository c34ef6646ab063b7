import type { SlideshowsState } from '../../../api/slideshows';
import { runSlideshowAction } from './slideshowsStore';

// A picker of the saved slideshows (the creator's and the scheduler's):
// choosing one runs the given call; the empty entry does nothing.
export function SlideshowPicker(props: {
  label: string;
  prompt: string;
  names: string[];
  chosen: string;
  disabled: boolean;
  onPick: (name: string) => Promise<SlideshowsState>;
}) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <select
        aria-label={props.label}
        disabled={props.disabled}
        value={props.names.includes(props.chosen) ? props.chosen : ''}
        onChange={(event) => {
          const name = event.currentTarget.value;
          if (name) void runSlideshowAction(() => props.onPick(name));
        }}
      >
        <option value="">{props.prompt}</option>
        {props.names.map((name) => (
          <option key={name} value={name}>
            {name}
          </option>
        ))}
      </select>
    </label>
  );
}
