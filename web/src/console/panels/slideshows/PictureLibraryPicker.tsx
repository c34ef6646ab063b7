import { useEffect, useState } from 'preact/hooks';

import { photos } from '../../../api/photos';
import { Modal } from '../../dialogs/Modal';
import { openDialog } from '../../dialogs/dialogs';
import { texts } from './texts';

// The pictures of the "Photos  " tab's library, for the slide show library:
// the chosen ones are copied across, so a guest's photo needs no second upload.
function PictureLibraryPicker(props: { onDone: (names: string[]) => void }) {
  const [names, setNames] = useState<string[] | null>(null);
  const [chosen, setChosen] = useState<string[]>([]);
  useEffect(() => {
    void photos.state().then(
      (state) => setNames(state.list.map((entry) => entry.name)),
      () => setNames([]),
    );
  }, []);
  return (
    <Modal title={texts.fromPictures.title}>
      {names === null ? (
        <p class="note">{texts.fromPictures.loading}</p>
      ) : names.length === 0 ? (
        <p class="note">{texts.fromPictures.empty}</p>
      ) : (
        <select
          multiple
          size={Math.min(12, Math.max(4, names.length))}
          aria-label={texts.fromPictures.list}
          onChange={(event) => setChosen(Array.from(event.currentTarget.selectedOptions, (option) => option.value))}
        >
          {names.map((name) => (
            <option key={name} value={name}>
              {name}
            </option>
          ))}
        </select>
      )}
      <div class="buttons">
        <button type="button" disabled={chosen.length === 0} onClick={() => props.onDone(chosen)}>
          {texts.fromPictures.add}
        </button>
        <button type="button" onClick={() => props.onDone([])}>
          {texts.fromPictures.cancel}
        </button>
      </div>
    </Modal>
  );
}

export function pickFromPictureLibrary(): Promise<string[]> {
  return openDialog<string[]>((close) => <PictureLibraryPicker onDone={close} />);
}
