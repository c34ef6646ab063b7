// The toolbar and File menu commands of the screen output. "Show Quick
// Template" is greyed out while no quick template is set, as the console
// tells every page (topic "templates").
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { showMessages, showQuickTemplate, templates } from '../../../api/output';
import { registerAction } from '../../actions';
import { texts } from '../../texts';

const quickTemplateSet = signal(false);

registerAction(texts.menu.showMessages, async () => {
  await showMessages();
});
registerAction(
  texts.menu.showQuickTemplate,
  async () => {
    await showQuickTemplate();
  },
  quickTemplateSet,
);

let watching = false;

/** Follows whether a quick template is set; the toolbar calls it when it mounts. */
export function watchQuickTemplate(): void {
  if (watching) return;
  watching = true;
  const reload = () =>
    templates().then(
      (t) => (quickTemplateSet.value = t.quick_template_enabled),
      () => {},
    );
  subscribe('templates', () => void reload());
  onConnect(() => void reload());
  void reload();
}
