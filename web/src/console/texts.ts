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
  exitQuestion:
    'Close ZEB Variro? The screens stop changing: the kiosk screen the console started closes, an output page opened by hand keeps its last page.',
  exitQuestionInstallMode: 'Close ZEB Variro? The screen goes dark and this PC switches off.',
  exitWaiting: (awaiting: number, stack: number) =>
    `${awaiting} ${awaiting === 1 ? 'message waits' : 'messages wait'} for authorisation and ${stack} on the stack: they are kept for the next start.`,
};
