// Captions and messages of the Voting panel, its draw tabs (the "Prize
// Picker " tab of the Messages panel included) and its System Setup
// options, as the console has always shown them (blanks included).
export const texts = {
  caption: 'Voting',
  close: 'Close Voting',

  tabs: {
    setup: '  Voting Setup  ',
    winner: 'Send Winner SMS ',
    prize: 'Prize Picker ',
  },

  setup: {
    template: 'Template',
    selectTemplate: 'Select a template',
    question: 'Question',
    answers: 'Answers',
    winning: 'Winning answer',
    result: 'Result',
    pictures: 'Vote pictures',
    picture: (letter: string) => `Picture ${letter}`,
    change: 'Change',
    noPicture: 'No picture',
    setVote: 'Set Vote',
    voteSet: (last: string) =>
      `The vote is set: guests can text A to ${last} now. "Show Voting" puts it on the screen.`,
    resetAll: 'Reset All',
    resetResults: 'Reset Results',
    total: 'Votes counted: ',
    sessionVotes: 'Votes received this session: ',
  },

  confirmResetAll: 'Clear the question, the answers and every vote?',
  confirmResetResults: 'Delete every vote recorded so far?',

  pictures: {
    title: 'Choose a vote picture',
    none: 'There are no pictures in the picture folders yet.',
    cancel: 'Cancel',
  },

  draw: {
    pick: 'Pick Winner',
    winners: 'Winners',
    codes: 'Authentication code',
    note:
      'Below is the message the Winner will receive, you can alter this but please note that it will always start with the User Name and end with the authentication code',
    message: 'Winner message',
    defaultMessage:
      'You have won the competition!!! Please come and see the DJ to claim your prize and quote this number:\n',
    confirmHint: 'Please type YES in this box before you send a SMS',
    confirmStart: 'NO',
    send: 'Send SMS',
    disabled: 'Prize Picker\r\nDisabled',
    disabledHint:
      'Prize draws are switched off. "Enable prize winner sending" (System Setup, General Options) turns them on; you can do it here with the System Setup password.',
    enable: 'Turn prize draws on',
    enabled: 'Prize draws are on: "Pick Winner" draws a winner.',
    winningChosen: (answer: string) => `Winning answer: ${answer} (chosen on the "Voting Setup" tab).`,
    winningNone:
      'No winning answer chosen yet: on the "Voting Setup" tab, tick the "Winning answer" button beside it, then come back here.',
    smsQueued: 'The winner SMS is queued: it goes out as soon as the modem takes it.',
    smsSent: 'The winner SMS has been sent.',
    sureQuestion:
      'You are about to send an SMS message are you sure?  Please note you must have credit on your phone to send SMS message',
  },

  options: {
    displays: 'System Message Displays',
    voteText: 'Vote text',
    generalTab: '  General Options   ',
    prizeSending: 'Enable prize winner sending',
  },
};
