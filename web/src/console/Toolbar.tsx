import { useEffect } from 'preact/hooks';

import { currentPanel, openPanel } from './panelState';
import { actionFor, labelFor, perform } from './actions';
import { toolbarEnabled } from './consoleState';
import { FileMenu } from './FileMenu';
import { Logo } from './Logo';
import { watchQuickTemplate } from './panels/quickimages/outputCommands';
import { watchVideo } from './panels/video/videoStore';
import { panels } from './panels/registry';
import { texts } from './texts';

// The toolbar buttons that change the output screen, by command caption.
const screenCommands = [
  texts.menu.showMessages,
  texts.menu.showQuickTemplate,
  texts.menu.showVoting,
  texts.menu.showVotingResults,
  texts.menu.showVideo,
];

// The toolbar: the File menu, one button per work panel, the screen
// commands, and the product label (which opens the about window once that
// is registered as "About").
export function Toolbar() {
  useEffect(watchQuickTemplate, []);
  useEffect(watchVideo, []);
  const about = actionFor('About');
  return (
    <header class="toolbar">
      <FileMenu />
      <nav class="panel-buttons" aria-label="Panels">
        {panels.filter((panel) => !panel.noToolbarButton).map((panel) => (
          <button
            key={panel.name}
            type="button"
            class="panel-button"
            data-panel={panel.name}
            aria-pressed={currentPanel.value === panel.name}
            disabled={!toolbarEnabled.value}
            onClick={() => void openPanel(panel.name)}
          >
            {panel.caption}
          </button>
        ))}
      </nav>
      <nav class="command-buttons" aria-label={texts.screenButtons}>
        {screenCommands.map((caption) => {
          const action = actionFor(caption);
          return (
            <button
              key={caption}
              type="button"
              class="panel-button"
              disabled={!toolbarEnabled.value || !action}
              onClick={() => action && void perform(action)}
            >
              {labelFor(caption)}
            </button>
          );
        })}
      </nav>
      <span class="product" onClick={about ? () => void perform(about) : undefined}>
        {texts.product}
      </span>
      <Logo />
    </header>
  );
}
