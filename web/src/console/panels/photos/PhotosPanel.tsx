import { useSignal } from '@preact/signals';

import { TabStrip } from '../messages/TabStrip';
import { photosTabs } from '../registry';
import { texts } from './texts';

// The Photos and Slideshows panel: one tab per part of the picture work
// (panels/registry.ts lists them).
export function PhotosPanel() {
  const current = useSignal(photosTabs[0]?.key ?? '');
  return (
    <div class="panel-body">
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip label={texts.caption} tabs={photosTabs} current={current.value} onSelect={(key) => (current.value = key)} />
    </div>
  );
}
