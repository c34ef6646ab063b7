import { texts } from './texts';

// The Photos and Slideshows panel. Its controls are added by the subsystem that owns it.
export function PhotosPanel() {
  return (
    <div class="panel-body">
      <h2 class="panel-caption">{texts.caption}</h2>
    </div>
  );
}
