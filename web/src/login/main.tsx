import { render } from 'preact';

import { setLoginRequiredHandler } from '../api/client';
import '../console/console.css';
import './login.css';
import { LoginPage } from './LoginPage';

setLoginRequiredHandler(() => {});
render(<LoginPage />, document.getElementById('app')!);
