import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { photos } from '../../../api/photos';
import { currentPanel } from '../../panelState';
import { TabStrip, type TabEntry } from '../../widgets/TabStrip';
import { PhotosTab } from '../photos/PhotosTab';
import { texts } from '../photos/texts';
import { SchedulerTab } from '../slideshows/SchedulerTab';
import { schedulerTexts } from '../slideshows/schedulerTexts';
import { SlideshowCreatorTab } from '../slideshows/SlideshowCreatorTab';
import { texts as slideshowTexts } from '../slideshows/texts';
import '../photos/photos.css';
import { startPhotoUpdates, take } from '../photos/photosStore';

// The tabs of the Photos and Slideshows panel, in their order: pictures,
// then the slideshows made of them and their weekly plan.
const tabs: TabEntry[] = [
  { key: 'photos', caption: texts.tabs.photos, content: <PhotosTab /> },
  { key: 'slideshows', caption: slideshowTexts.tab, content: <SlideshowCreatorTab /> },
  { key: 'scheduler', caption: schedulerTexts.tab, content: <SchedulerTab /> },
];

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
        tabs={tabs}
      />
    </div>
  );
}
