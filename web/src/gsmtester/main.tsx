import { render } from 'preact';

import { App } from './App';
import '../console/console.css';
import '../toolpage/tool.css';
import './gsmtester.css';

render(<App />, document.getElementById('app')!);
