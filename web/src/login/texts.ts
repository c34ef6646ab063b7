// Captions of the login page (shown when the console listens beyond this PC).
export const texts = {
  heading: 'ZEB Variro V4',
  password: 'Password',
  login: 'Log in',
  pairing: 'Pairing this device…',
  toLogin: 'Log in with a password instead',
  takes: 'Log in with the system or the manager password.',
  takesMaster: 'Log in with the system, the manager or the master password.',
};
