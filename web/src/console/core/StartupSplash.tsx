import type { ConsoleState } from '../../api/core';
import { texts as all } from './texts';

const texts = all.splash;

// The start-up splash: the logo, a progress bar and one line of text.
export function StartupSplash(props: { startup: ConsoleState['startup'] }) {
  const { percent, text } = props.startup;
  return (
    <div class="modal-backdrop splash-backdrop">
      <div class="splash" role="status" aria-label={texts.title}>
        <div class="about-logo" aria-hidden="true">
          ZEB<span>Variro</span>
        </div>
        <progress max={100} value={percent} aria-label={texts.title} />
        <p class="splash-text">{text || texts.starting}</p>
      </div>
    </div>
  );
}
