import { useEffect, useState } from 'preact/hooks';

import { system, type FolderListing } from '../../../api/system';
import { openDialog } from '../../dialogs/dialogs';
import { Modal } from '../../dialogs/Modal';
import { optionTexts } from './optionTexts';

const t = optionTexts.picker;

function join(folder: string, name: string): string {
  return folder.endsWith('/') ? folder + name : `${folder}/${name}`;
}

// A folder or file dialog over this PC's folders, as the console sees them.
// A file picker shows the files the filter lets through ("BluffTitler.exe",
// any case), or all of them.
function PathPicker(props: {
  title: string;
  start: string;
  files: boolean;
  onClose: (path: string | null) => void;
}) {
  const [listing, setListing] = useState<FolderListing | null>(null);
  const [chosen, setChosen] = useState<string | null>(null);
  const [allFiles, setAllFiles] = useState(false);
  const open = (path: string) =>
    void system.folders(path, props.files).then(
      (next) => {
        setListing(next);
        setChosen(null);
      },
      () => props.onClose(null),
    );
  useEffect(() => open(props.start), []);
  if (!listing) return null;
  const files = listing.files.filter(
    (name) => allFiles || name.toLowerCase() === t.bluffFile.toLowerCase(),
  );
  const result = props.files ? (chosen ? join(listing.path, chosen) : null) : listing.path;
  return (
    <Modal title={props.title}>
      <div class="path-picker" onKeyDown={(event) => event.key === 'Escape' && props.onClose(null)}>
        <input
          key={listing.path}
          class="path-picker-path"
          type="text"
          aria-label={t.folder}
          defaultValue={listing.path}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            open(event.currentTarget.value);
          }}
        />
        <ul class="path-picker-list" aria-label={props.title}>
          {listing.parent !== null && (
            <li>
              <button type="button" onClick={() => open(listing.parent!)}>
                {t.up}
              </button>
            </li>
          )}
          {listing.folders.map((name) => (
            <li key={`d:${name}`}>
              <button type="button" class="folder" onClick={() => open(join(listing.path, name))}>
                {name}
              </button>
            </li>
          ))}
          {props.files &&
            files.map((name) => (
              <li key={`f:${name}`}>
                <button
                  type="button"
                  class="file"
                  aria-pressed={chosen === name}
                  onClick={() => setChosen(name)}
                  onDblClick={() => props.onClose(join(listing.path, name))}
                >
                  {name}
                </button>
              </li>
            ))}
        </ul>
        {!listing.readable && <p class="message">{t.unreadable}</p>}
        {props.files && (
          <label class="field">
            <span>Files of type</span>
            <select value={allFiles ? 'all' : 'bluff'} onChange={(e) => setAllFiles(e.currentTarget.value === 'all')}>
              <option value="bluff">{`${t.bluffFilter} (${t.bluffFile})`}</option>
              <option value="all">{t.allFiles}</option>
            </select>
          </label>
        )}
        <div class="buttons">
          <button type="button" disabled={!result} onClick={() => props.onClose(result)}>
            {t.choose}
          </button>
          <button type="button" onClick={() => props.onClose(null)}>
            {t.cancel}
          </button>
        </div>
      </div>
    </Modal>
  );
}

/** The chosen folder, or null when the dialog was cancelled. */
export function pickFolder(start: string): Promise<string | null> {
  return openDialog<string | null>((close) => (
    <PathPicker title={t.folderTitle} start={start} files={false} onClose={close} />
  ));
}

/** The chosen file, or null when the dialog was cancelled. */
export function pickFile(start: string): Promise<string | null> {
  return openDialog<string | null>((close) => <PathPicker title={t.fileTitle} start={start} files onClose={close} />);
}
