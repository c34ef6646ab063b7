import { useSignal } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';

import { slideshows, type SlideShowDraft } from '../../../api/slideshows';
import { showMessage } from '../../dialogs/dialogs';
import { PanelClose } from '../PanelClose';
import { askSlideShowName } from './NamePrompt';
import { pickFromPictureLibrary } from './PictureLibraryPicker';
import { SlidePreview } from './SlidePreview';
import { SlideshowPicker } from './SlideshowPicker';
import {
  bluffEnabled,
  draft,
  followSlideshows,
  runSlideshowAction,
  slideshowsState,
  slideTemplates,
} from './slideshowsStore';
import { texts } from './texts';
import './slideshows.css';

// The "Slideshow Creator  " tab: the slideshow picker, the image library
// with its own add and delete, the editor list with Add, Delete, up and
// down, the template, the display and interval times (the interval never
// shorter than the display), the complete BluffTitler show box and Save.
// While a slideshow plays the tab mirrors the slide on air and its controls
// are disabled.
export function SlideshowCreatorTab() {
  useEffect(() => followSlideshows(), []);
  const state = slideshowsState.value;
  const editing = draft.value;
  const librarySelection = useSignal<string[]>([]);
  const slideSelection = useSignal<number | null>(null);
  const previewed = useSignal('');
  const picker = useRef<HTMLInputElement>(null);
  if (!state || !editing) return null;
  const disabled = !state.controls.editing;
  const update = (change: Partial<SlideShowDraft>) => (draft.value = { ...editing, ...change });
  const preview = state.player.playing && state.player.on_air ? state.player.on_air : previewed.value;

  const addSlides = async () => {
    if (librarySelection.value.length === 0) return showMessage(texts.messages.noFiles);
    update({ slides: [...editing.slides, ...librarySelection.value] });
  };
  const removeSlide = () => {
    const at = slideSelection.value;
    if (at === null || at >= editing.slides.length) return;
    update({ slides: editing.slides.filter((_, index) => index !== at) });
    slideSelection.value = editing.slides.length > 1 ? Math.min(at, editing.slides.length - 2) : null;
  };
  const move = (by: -1 | 1) => {
    const at = slideSelection.value;
    if (at === null) return;
    const to = at + by;
    if (to < 0 || to >= editing.slides.length) return;
    const slides = [...editing.slides];
    [slides[at], slides[to]] = [slides[to]!, slides[at]!];
    update({ slides });
    slideSelection.value = to;
  };
  // The interval rule, whenever either time picker is closed.
  const setTimes = async (display: number, interval: number) => {
    if (interval < display) {
      update({ display, interval: display });
      await showMessage(texts.messages.intervalRule);
    } else {
      update({ display, interval });
    }
  };
  const save = async () => {
    if (!editing.template) return showMessage(texts.messages.selectTemplate);
    const name = await askSlideShowName(state.default_name);
    if (!name) return showMessage(texts.messages.noName);
    await runSlideshowAction(() => slideshows.save({ ...editing, name }));
  };
  const addToLibrary = async (files: FileList | null) => {
    for (const file of Array.from(files ?? [])) {
      if (!(await runSlideshowAction(() => slideshows.addToLibrary(file)))) break;
    }
    if (picker.current) picker.current.value = '';
  };
  const addFromPictures = async () => {
    const names = await pickFromPictureLibrary();
    if (names.length === 0 || !(await runSlideshowAction(() => slideshows.addFromPictureLibrary(names)))) return;
    // The pictures just brought across are the ones to add next: one press of "Add".
    librarySelection.value = names;
    previewed.value = names[0]!;
  };
  const deleteImage = async () => {
    const [name] = librarySelection.value;
    if (!name) return;
    if (await runSlideshowAction(() => slideshows.removeFromLibrary(name))) {
      librarySelection.value = [];
      previewed.value = '';
    }
  };

  return (
    <div class="slideshow-creator">
      <PanelClose kind="saving" label={texts.close} />
      <div class="creator-row">
        <SlideshowPicker
          label={texts.slideshowPicker}
          prompt={texts.selectSlideShow}
          names={state.slideshows}
          chosen={editing.name}
          disabled={disabled}
          onPick={(name) => slideshows.open(name)}
        />
        <button
          type="button"
          disabled={disabled}
          onClick={() => {
            if (state.slideshows.includes(editing.name))
              void runSlideshowAction(() => slideshows.remove(editing.name));
          }}
        >
          {texts.deleteSlideShow}
        </button>
        <button
          type="button"
          disabled={disabled || !state.slideshows.includes(editing.name)}
          onClick={() => void runSlideshowAction(() => slideshows.playNow(editing.name))}
        >
          {texts.playNow}
        </button>
      </div>

      <div class="creator-lists">
        <section class="creator-list" aria-label={texts.library}>
          <h3>{texts.library}</h3>
          <select
            multiple
            size={12}
            aria-label={texts.library}
            disabled={disabled}
            onChange={(event) => {
              const chosen = Array.from(event.currentTarget.selectedOptions, (option) => option.value);
              librarySelection.value = chosen;
              if (chosen[0]) previewed.value = chosen[0];
            }}
            onDblClick={() => void addSlides()}
          >
            {state.library.map((name) => (
              <option key={name} value={name} selected={librarySelection.value.includes(name)}>
                {name}
              </option>
            ))}
          </select>
          <div class="buttons start">
            <button type="button" disabled={disabled} onClick={() => picker.current?.click()}>
              {texts.addToLibrary}
            </button>
            <button type="button" disabled={disabled} onClick={() => void addFromPictures()}>
              {texts.fromPictureLibrary}
            </button>
            <button type="button" disabled={disabled} onClick={() => void deleteImage()}>
              {texts.deleteImage}
            </button>
            <button type="button" disabled={disabled} onClick={() => void addSlides()}>
              {texts.add}
            </button>
          </div>
          <input
            ref={picker}
            type="file"
            multiple
            hidden
            aria-label={texts.addToLibrary}
            accept={bluffEnabled.value ? texts.filterWithBluff : texts.filterAll}
            onChange={(event) => void addToLibrary(event.currentTarget.files)}
          />
        </section>

        <section class="creator-list" aria-label={texts.editor}>
          <h3>{texts.editor}</h3>
          <select
            size={12}
            aria-label={texts.editor}
            disabled={disabled}
            onChange={(event) => {
              const at = event.currentTarget.selectedIndex;
              slideSelection.value = at < 0 ? null : at;
              if (at >= 0) previewed.value = editing.slides[at] ?? '';
            }}
          >
            {editing.slides.map((name, index) => (
              <option key={`${index}-${name}`} value={String(index)} selected={slideSelection.value === index}>
                {name}
              </option>
            ))}
          </select>
          <div class="buttons start">
            <button type="button" disabled={disabled} onClick={removeSlide}>
              {texts.delete}
            </button>
            <button type="button" disabled={disabled} onClick={() => move(-1)}>
              {texts.up}
            </button>
            <button type="button" disabled={disabled} onClick={() => move(1)}>
              {texts.down}
            </button>
          </div>
        </section>

        <SlidePreview file={preview} />
      </div>

      <div class="creator-row">
        <label class="field">
          <span>{texts.template}</span>
          <select
            aria-label={texts.template}
            disabled={disabled}
            value={slideTemplates.value.includes(editing.template) ? editing.template : ''}
            onChange={(event) => update({ template: event.currentTarget.value })}
          >
            <option value="" />
            {slideTemplates.value.map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
        </label>
        <TimePicker
          label={texts.displayTime}
          times={state.times}
          value={editing.display}
          disabled={disabled}
          onChange={(display) => void setTimes(display, editing.interval)}
        />
        <TimePicker
          label={texts.intervalTime}
          times={state.times}
          value={editing.interval}
          disabled={disabled}
          onChange={(interval) => void setTimes(editing.display, interval)}
        />
        <label class="check">
          <input
            type="checkbox"
            disabled={disabled}
            checked={editing.complete_bluff_show}
            onChange={(event) => update({ complete_bluff_show: event.currentTarget.checked })}
          />
          {texts.completeBluffShow}
        </label>
        <button type="button" disabled={disabled} onClick={() => void save()}>
          {texts.save}
        </button>
      </div>
    </div>
  );
}

function TimePicker(props: {
  label: string;
  times: string[];
  value: number;
  disabled: boolean;
  onChange: (index: number) => void;
}) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <select
        aria-label={props.label}
        disabled={props.disabled}
        value={String(props.value)}
        onChange={(event) => props.onChange(Number(event.currentTarget.value))}
      >
        {props.times.map((caption, index) => (
          <option key={caption} value={String(index)}>
            {caption}
          </option>
        ))}
      </select>
    </label>
  );
}
