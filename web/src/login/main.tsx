import { render } from 'preact';

import { setLoginRequiredHandler } from '../api/client';
import '../console/console.css';
import './login.css';
import { LoginPage } from './LoginPage';
import { PairPage } from './PairPage';

setLoginRequiredHandler(() => {});
render(location.pathname === '/pair' ? <PairPage /> : <LoginPage />, document.getElementById('app')!);
