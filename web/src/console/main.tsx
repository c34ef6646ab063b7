import { render } from 'preact';

import { App } from './App';
import './console.css';
import { installPanelLocks } from './core/panelLocks';
import { loadPairedDevice } from './pairedDevice';

// The password guards exist before any panel button does: a click that comes
// before the start-up effects have run still asks for the password.
installPanelLocks();
void loadPairedDevice().then(() => render(<App />, document.getElementById('app')!));
