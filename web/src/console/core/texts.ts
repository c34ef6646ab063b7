// Captions and messages of the console's own windows: the session dialog,
// the terms dialog, the about window and the start-up splash.
export const texts = {
  session: {
    title: ' ZEB Variro Session Name',
    heading: 'Session Selection',
    list: 'Select Session Name',
    newName: 'or add new one',
    set: 'Set',
    remove: 'Remove',
    close: 'Close',
  },
  terms: {
    title: 'ZEB Terms and Conditions',
    agree: 'I Agree',
    disagree: 'I Dissagree',
  },
  about: {
    title: 'About ZEB Variro',
    product: 'ZEB Variro V4',
    tagline: 'Text to screen for bars, clubs and events',
    close: 'Close',
  },
  splash: {
    title: 'ZEB Variro V4',
    starting: 'Starting…',
  },
  // The tab title while something waits for the operator and the tab is hidden.
  attention: '*** ZEB Variro ***',
  closedAfterDisagree: 'ZEB Variro has closed.',
};
