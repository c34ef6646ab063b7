import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { cancelPlacement, chooseVideoTemplate, savePlacement, updatePlacement } from '../../../api/video';
import { texts } from './texts';
import { videoAction } from './videoActions';
import { video, watchVideo } from './videoStore';

// Letters and blanks are refused as they are typed.
const refused = /[A-Za-z\s]/g;

function SizeEdit(props: { name: string; label: string; value: string; disabled: boolean; onInput: (v: string) => void }) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <input name={props.name} value={props.value} disabled={props.disabled}
        onInput={(e) => {
          const clean = e.currentTarget.value.replace(refused, '');
          e.currentTarget.value = clean;
          props.onInput(clean);
        }} />
    </label>
  );
}

// The video template box of the Template Manager: choosing a template puts
// the video window on the output screen, where the operator drags it; the
// size comes from the edits; "Save" writes the template's placement file.
export function VideoTemplateBox(props: { templates: string[] }) {
  useEffect(watchVideo, []);
  const chosen = useSignal('');
  const height = useSignal('300');
  const width = useSignal('400');
  const state = video.value;
  useEffect(() => {
    if (!state) return;
    height.value = state.box.height;
    width.value = state.box.width;
  }, [state?.box.height, state?.box.width]);
  if (!state) return null;
  const box = state.box;
  const choose = (description: string) => {
    chosen.value = description;
    void videoAction(() => chooseVideoTemplate(description));
  };
  return (
    <fieldset class="box video-template-box" disabled={!box.enabled}>
      <legend>{box.caption}</legend>
      <label class="field">
        <span>{texts.templatePicker}</span>
        <select name="VideoTemplateDropDown" aria-label={texts.templatePicker} value={chosen.value}
          onChange={(e) => choose(e.currentTarget.value)}>
          <option value="">{texts.select}</option>
          {props.templates.map((item) => (
            <option key={item} value={item}>
              {item}
            </option>
          ))}
        </select>
      </label>
      <SizeEdit name="VideoHeightEdit" label={texts.height} value={height.value} disabled={!box.editing}
        onInput={(v) => (height.value = v)} />
      <SizeEdit name="VideoWidthEdit" label={texts.width} value={width.value} disabled={!box.editing}
        onInput={(v) => (width.value = v)} />
      <div class="buttons">
        <button type="button" disabled={!box.editing} onClick={() => void videoAction(() => updatePlacement(height.value, width.value))}>
          {texts.update}
        </button>
        <button type="button" disabled={!box.editing} onClick={() => void videoAction(() => savePlacement(height.value, width.value))}>
          {texts.save}
        </button>
        <button type="button" disabled={!box.cancel} onClick={() => void videoAction(cancelPlacement)}>
          {texts.cancel}
        </button>
        <button type="button">{texts.deleteSettings}</button>
      </div>
      {box.waiting && <p class="note">{texts.wait}</p>}
      {state.moves_window && <p class="note">{texts.dragHint}</p>}
    </fieldset>
  );
}
