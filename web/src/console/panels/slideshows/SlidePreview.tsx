import { libraryFileAddress } from '../../../api/slideshows';
import { texts } from './texts';

// The creator's preview of one library file: a picture centred and scaled
// to fit, the note for BluffTitler shows, the movie's name for Flash.
export function SlidePreview(props: { file: string }) {
  const file = props.file;
  const extension = file.slice(file.lastIndexOf('.')).toLowerCase();
  return (
    <figure class="slide-preview" aria-label={texts.preview}>
      {!file ? null : extension === '.bt' ? (
        <p class="note bluff-note">{texts.bluffNotShown}</p>
      ) : extension === '.swf' ? (
        <p class="note">
          {texts.flashPreview}: {file}
        </p>
      ) : (
        <img src={libraryFileAddress(file)} alt={file} />
      )}
    </figure>
  );
}
