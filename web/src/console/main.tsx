import { render } from 'preact';

import { App } from './App';
import './console.css';
import { loadPairedDevice } from './pairedDevice';

void loadPairedDevice().then(() => render(<App />, document.getElementById('app')!));
