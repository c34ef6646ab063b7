// The toolbar and File menu commands of the screen output.
import { showMessages, showQuickTemplate } from '../../../api/output';
import { registerAction } from '../../actions';
import { texts } from '../../texts';

registerAction(texts.menu.showMessages, async () => {
  await showMessages();
});
registerAction(texts.menu.showQuickTemplate, async () => {
  await showQuickTemplate();
});
