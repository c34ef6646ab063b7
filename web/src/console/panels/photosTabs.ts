// The tabs of the Photos and Slideshows panel, in their order: pictures,
// then the slideshows made of them and their weekly plan.
import { h } from 'preact';

import type { TabEntry } from '../widgets/TabStrip';
import { PhotosTab } from './photos/PhotosTab';
import { texts as photos } from './photos/texts';
import { SchedulerTab } from './slideshows/SchedulerTab';
import { schedulerTexts as scheduler } from './slideshows/schedulerTexts';
import { SlideshowCreatorTab } from './slideshows/SlideshowCreatorTab';
import { texts as slideshows } from './slideshows/texts';

export const photosTabs: TabEntry[] = [
  { key: 'photos', caption: photos.tabs.photos, content: h(PhotosTab, null) },
  { key: 'slideshows', caption: slideshows.tab, content: h(SlideshowCreatorTab, null) },
  { key: 'scheduler', caption: scheduler.tab, content: h(SchedulerTab, null) },
];
