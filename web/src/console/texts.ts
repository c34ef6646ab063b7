// Captions of the console window's frame: menu, title line, closing.
export const texts = {
  product: 'ZEB Variro V4',
  file: 'File',
  menu: {
    voting: 'Voting',
    photos: 'Photos and Pictures',
    showQuickTemplate: 'Show Quick Template',
    showMessages: 'Show Messages',
    showVoting: 'Show Voting',
    showVotingResults: 'Show Voting Results',
    showVideo: 'Show Video',
    manager: 'Manager',
    systemSetup: 'System Setup',
    exit: 'Exit',
  },
  screenButtons: 'Commands',
  logo: 'ZEB Variro logo (double-click: reset the timers)',
  closed: 'ZEB Variro has closed. You can close this window.',
  exitQuestion: 'Close ZEB Variro? The screen goes dark.',
  exitQuestionInstallMode: 'Close ZEB Variro? The screen goes dark and this PC switches off.',
};
