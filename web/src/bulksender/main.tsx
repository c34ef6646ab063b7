import { render } from 'preact';

import { App } from './App';
import '../console/console.css';
import '../toolpage/tool.css';
import './bulksender.css';

render(<App />, document.getElementById('app')!);
