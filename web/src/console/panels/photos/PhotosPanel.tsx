import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { photos } from '../../../api/photos';
import { currentPanel } from '../../panelState';
import { TabStrip } from '../../widgets/TabStrip';
import { photosTabs } from '../photosTabs';
import './photos.css';
import { startPhotoUpdates, take } from './photosStore';
import { texts } from './texts';

// The Photos and Slideshows panel. Opening it re-reads the library and puts
// the logo back in place of the new-photo icon.
export function PhotosPanel() {
  const current = useSignal('photos');
  useEffect(() => startPhotoUpdates(), []);
  const inFront = currentPanel.value === 'photos';
  useEffect(() => {
    if (inFront) void take(photos.opened()).catch(() => {});
  }, [inFront]);

  return (
    <div class="panel-body photos-panel">
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip
        label={texts.caption}
        current={current.value}
        onSelect={(key) => (current.value = key)}
        tabs={photosTabs}
      />
    </div>
  );
}
