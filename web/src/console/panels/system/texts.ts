// Captions and messages of the System Setup panel.
export const texts = {
  caption: 'System Setup',
  setupOptionsTab: 'Setup and Options',
  close: 'Close System Setup',
  messageInterval: 'Message Display Interval',
  displayCount: 'Number of Displayed Messages',
  seconds: 'seconds',
};
