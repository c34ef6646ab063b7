import { homeFileAddress, type PictureFolder } from '../../../api/voting';
import { Modal } from '../../dialogs/Modal';
import { texts } from './texts';

// A preview of a picture of the data home: the picture itself, or its name
// for a Flash file (no preview plays it).
export function PicturePreview(props: { file: string; alt: string }) {
  if (!props.file) return <span class="vote-picture-empty">{texts.setup.noPicture}</span>;
  if (props.file.toLowerCase().endsWith('.swf'))
    return <span class="vote-picture-name">{props.file.split('/').pop()}</span>;
  return <img class="vote-picture" src={homeFileAddress(props.file)} alt={props.alt} />;
}

// The "Change" dialog: the pictures of the home's picture folders, each
// shown as a preview; closes with the chosen file or null.
export function PicturePicker(props: { folders: PictureFolder[]; onClose: (file: string | null) => void }) {
  const any = props.folders.some((folder) => folder.files.length > 0);
  return (
    <Modal title={texts.pictures.title}>
      <div onKeyDown={(event) => event.key === 'Escape' && props.onClose(null)}>
        {!any && <p class="message">{texts.pictures.none}</p>}
        {props.folders
          .filter((folder) => folder.files.length > 0)
          .map((folder) => (
            <section key={folder.folder} class="picture-folder" aria-label={folder.folder}>
              <h3>{folder.folder}</h3>
              <ul class="picture-choices">
                {folder.files.map((file) => (
                  <li key={file}>
                    <button type="button" aria-label={file.split('/').pop()} onClick={() => props.onClose(file)}>
                      <PicturePreview file={file} alt="" />
                    </button>
                  </li>
                ))}
              </ul>
            </section>
          ))}
        <div class="buttons">
          <button type="button" onClick={() => props.onClose(null)}>
            {texts.pictures.cancel}
          </button>
        </div>
      </div>
    </Modal>
  );
}
