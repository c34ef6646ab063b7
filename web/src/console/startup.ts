// What the console page does once when it opens, before the operator works:
// follow the engine's start-up (progress, session selection, terms, message
// boxes), guard the locked panels, report the page's visibility.
import { registerAction } from './actions';
import { followEngine, showAbout } from './core/engineState';
import { installPanelLocks } from './core/panelLocks';
import { reportVisibility } from './core/tabFlash';
import './core/core.css';

export async function runStartup(): Promise<void> {
  registerAction('About', showAbout);
  installPanelLocks();
  reportVisibility();
  followEngine();
}
