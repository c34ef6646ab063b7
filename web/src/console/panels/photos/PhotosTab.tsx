import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { photos, libraryFileUrl, thumbnailUrl, type LibraryEntry, type PhotosState } from '../../../api/photos';
import { templates, type Templates } from '../../../api/output';
import { subscribe } from '../../../api/events';
import { perform } from '../../actions';
import { confirm, showMessage } from '../../dialogs/dialogs';
import { PanelClose } from '../PanelClose';
import { FlashPreview } from './FlashPreview';
import { photosState, take } from './photosStore';
import { texts } from './texts';

const kAutoIntervals = 8;  // the first eight display times

function Thumbnail(props: { entry: LibraryEntry }) {
  if (props.entry.kind !== 'Picture')
    return <span class="photo-thumb photo-thumb-kind">{props.entry.kind === 'Flash' ? 'SWF' : 'BT'}</span>;
  return <img class="photo-thumb" loading="lazy" alt="" src={thumbnailUrl(props.entry)} />;
}

function Preview(props: { state: PhotosState }) {
  const preview = props.state.preview;
  if (!preview) return <div class="photo-preview" role="group" aria-label={texts.preview} />;
  if (preview.kind === 'Show')
    return (
      <div class="photo-preview" role="group" aria-label={texts.preview}>
        <p class="photo-bluff-note">{texts.bluffNotShown}</p>
      </div>
    );
  const url = libraryFileUrl(preview.name);
  return (
    <div class="photo-preview" role="group" aria-label={texts.preview}>
      {preview.kind === 'Flash' ? (
        <FlashPreview url={url} label={preview.name} />
      ) : (
        <img class="photo-preview-image" alt={preview.name} src={`${url}?v=${preview.stamp}`} />
      )}
    </div>
  );
}

// The "Photos  " tab: the library list with its thumbnails and views, the
// preview, rotate and delete, the display controls and the auto slideshow.
// Pictures can be dropped on the tab or chosen with "Load" (a phone's
// browser offers its camera roll there).
export function PhotosTab() {
  const lists = useSignal<Templates | null>(null);
  const caption = useSignal('');
  const busy = useSignal(false);
  const autoLine = useSignal<number | null>(null);
  const autoInterval = useSignal<number | null>(null);
  const dragging = useSignal(false);

  useEffect(() => {
    const load = () => void templates().then((t) => (lists.value = t), () => {});
    load();
    return subscribe('templates', load);
  }, []);

  const state = photosState.value;
  if (!state) return <div class="photos-tab" />;
  const selectedKind = state.list.find((entry) => entry.name === state.selected)?.kind;
  const previewKind = state.preview?.kind;

  const run = (call: () => Promise<PhotosState>) => perform(() => take(call()));
  const upload = async (files: FileList | null | undefined) => {
    for (const file of Array.from(files ?? [])) {
      await perform(async () => {
        const answer = await photos.upload(file);
        if (answer.place === 'library') await take(photos.select(answer.name));
        else await showMessage(texts.uploadedToDrop(answer.name));
      });
    }
  };
  const rotate = (direction: 'left' | 'right') =>
    perform(async () => {
      busy.value = true;
      try {
        await take(photos.rotate(direction));
      } finally {
        busy.value = false;
      }
    });
  const deleteAll = () =>
    perform(async () => {
      if (!(await confirm(texts.deleteAllFirst))) return;
      if (!(await confirm(texts.deleteAllSecond))) return;
      await take(photos.deleteAll());
    });
  const display = () =>
    perform(async () => {
      await take(photos.display(state.display_time, caption.value));
      caption.value = '';
    });

  return (
    <div
      class={`photos-tab${dragging.value ? ' photos-dragging' : ''}`}
      onDragOver={(event) => {
        event.preventDefault();
        dragging.value = true;
      }}
      onDragLeave={() => (dragging.value = false)}
      onDrop={(event) => {
        event.preventDefault();
        dragging.value = false;
        void upload(event.dataTransfer?.files);
      }}
    >
      <PanelClose kind="saving" label={texts.close} />
      <div class="photos-library">
        <fieldset class="photos-views" disabled={busy.value}>
          <legend>{texts.viewGroup}</legend>
          {texts.views.map((caption, view) => (
            <label key={view}>
              <input
                type="radio"
                name="photo-view"
                checked={state.view === view}
                onChange={() => void run(() => photos.setView(view))}
              />
              {caption}
            </label>
          ))}
        </fieldset>
        <ul class="photos-list" role="listbox" aria-label={texts.library}>
          {state.list.map((entry) => (
            <li
              key={entry.name}
              role="option"
              aria-selected={entry.name === state.selected}
              class="photos-entry"
              onClick={() => void run(() => photos.select(entry.name))}
            >
              <Thumbnail entry={entry} />
              <span class="photos-name">{entry.name}</span>
            </li>
          ))}
        </ul>
        <div class="photos-buttons">
          <label class={`button photos-load${busy.value ? ' disabled' : ''}`} title={texts.loadHint}>
            {texts.load}
            <input
              type="file"
              class="photos-file"
              accept=".jpg,.jpeg,.swf,.bt,image/jpeg,application/x-shockwave-flash"
              multiple
              disabled={busy.value}
              onChange={(event) => {
                const input = event.currentTarget;
                void upload(input.files).then(() => (input.value = ''));
              }}
            />
          </label>
          {previewKind !== 'Flash' && previewKind !== 'Show' && (
            <>
              <button type="button" disabled={busy.value || selectedKind !== 'Picture'} onClick={() => void rotate('left')}>
                {texts.rotateLeft}
              </button>
              <button type="button" disabled={busy.value || selectedKind !== 'Picture'} onClick={() => void rotate('right')}>
                {texts.rotateRight}
              </button>
            </>
          )}
          <button
            type="button"
            disabled={busy.value || !state.selected}
            onClick={() => state.selected && void run(() => photos.deleteSelected(state.selected!))}
          >
            {texts.deleteSelected}
          </button>
          <button type="button" disabled={busy.value} onClick={() => void deleteAll()}>
            {texts.deleteAll}
          </button>
        </div>
        {busy.value && <p class="photos-busy">{texts.busy}</p>}
      </div>

      <Preview state={state} />

      <div class="photos-controls">
        <fieldset class="photos-configuration" disabled={busy.value}>
          <legend>{texts.configuration}</legend>
          <label>
            {texts.template}
            <select
              value={state.template}
              onChange={(event) => void run(() => photos.setTemplate(event.currentTarget.value))}
            >
              <option value="" disabled hidden />
              {(lists.value?.lists.PicMessageTemplatesComboBox ?? []).map((name) => (
                <option key={name} value={name}>
                  {name}
                </option>
              ))}
            </select>
          </label>
          <label>
            {texts.displayTime}
            <select
              value={state.display_time ?? ''}
              onChange={(event) => {
                const time = Number(event.currentTarget.value);
                photosState.value = { ...state, display_time: time };
              }}
            >
              {state.display_times.map((caption, position) => (
                <option key={position} value={position}>
                  {caption}
                </option>
              ))}
            </select>
          </label>
          {previewKind !== 'Flash' && previewKind !== 'Show' && (
            <label>
              {texts.pictureCaption}
              <input type="text" value={caption.value} onInput={(event) => (caption.value = event.currentTarget.value)} />
            </label>
          )}
          <div class="photos-display-buttons">
            <button type="button" onClick={() => void display()}>
              {texts.displayImage}
            </button>
            <button type="button" onClick={() => void run(() => photos.cancel())}>
              {texts.cancelDisplay}
            </button>
          </div>
        </fieldset>

        <div class="photos-auto">
          <button
            type="button"
            disabled={!state.selected}
            onClick={() => state.selected && void run(() => photos.addToAuto(state.selected!, autoLine.value))}
          >
            {texts.addToAuto}
          </button>
          <ul class="photos-auto-list" role="listbox" aria-label={texts.autoList}>
            {state.auto_slideshow.list.map((name, line) => (
              <li
                key={`${line}-${name}`}
                role="option"
                aria-selected={autoLine.value === line}
                onClick={() => (autoLine.value = line)}
              >
                {name}
              </li>
            ))}
          </ul>
          <button
            type="button"
            disabled={autoLine.value === null}
            onClick={() => {
              const line = autoLine.value;
              autoLine.value = null;
              if (line !== null) void run(() => photos.deleteAutoLine(line));
            }}
          >
            {texts.deleteAutoLine}
          </button>
          <label>
            <input
              type="checkbox"
              checked={state.auto_slideshow.on}
              onChange={(event) => void run(() => photos.setAuto(event.currentTarget.checked, autoInterval.value))}
            />
            {texts.autoCheck}
          </label>
          <select
            aria-label={texts.autoInterval}
            value={autoInterval.value ?? ''}
            onChange={(event) => (autoInterval.value = Number(event.currentTarget.value))}
          >
            <option value="" disabled hidden>
              {state.display_times[0]}
            </option>
            {state.display_times.slice(0, kAutoIntervals).map((caption, position) => (
              <option key={position} value={position}>
                {caption}
              </option>
            ))}
          </select>
        </div>
      </div>
    </div>
  );
}
