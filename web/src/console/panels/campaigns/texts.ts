// Captions, messages and confirmations of the campaign tabs: the Manager
// panel's "riraZEZA and SMS responces" and "zivudiVEVE" tabs and the System
// Setup panel's list of riraZEZA replies sent.
const limit = 160;

export const texts = {
  limit,
  charsLeft: (text: string) => `Chars left: ${limit - [...text].length} of ${limit}`,
  emptyTextWarning: 'On with an empty text: an empty SMS is sent',

  tags: {
    tab: '  riraZEZA and SMS responces   ',
    box: 'riraZEZA',
    grid: 'riraZEZA words',
    column: 'castWORD',
    active: 'Active',
    word: 'Tag Word',
    reply: 'Tag Back Message',
    replyLimit: 'Limit responces',
    noLimit: '(0 for no limit)',
    chanceWin: 'Chance Win',
    winLimit: 'Limit Wins',
    noWinReply: 'No win responce',
    add: 'Add',
    edit: 'Edit',
    save: 'Save',
    cancel: 'Cancel',
    delete: 'Delete',
    deleteQuestion: 'Delete The riraZEZA word??',
  },

  replies: {
    box: '   Outgoing SMS for received messages   ',
    edit: 'Edit',
    save: 'Save',
    kinds: {
      authorised: { switch: 'Send message received SMS', text: 'Message received SMS text' },
      disregard: { switch: 'Send disregarded  SMS message', text: 'Disregarded SMS text' },
      banned: { switch: 'Send banned SMS message', text: 'Banned SMS text' },
    },
  },

  groups: {
    tab: ' zivudiVEVE ',
    help:
      'groupCASTs are a way of user signing up for SMS mailing lists, this is a great way for you to target your clients with information they have requested.\r\n\r\n' +
      'You first need to add a group for the user to sign up to, group names must be one single word.\r\n\r\n' +
      'Once you have set up your group name your users can join is by sending your join group keyword set below followed by the group name\r\n\r\n' +
      'If your user wishes to leave a group they send your join leave group keyword set below followed by the group name',
    grid: 'Groups',
    column: 'Group Name',
    members: 'Members',
    newName: 'New group name',
    add: 'Add',
    remove: 'Remove selected group',
    removeQuestion: 'Are you sure you wish to delete this group and all its users?',
    selectToDelete: 'You must select a Group to delete',
    exportSelected: 'Export selected group database',
    exportAll: 'Export all groups database',
    selectGroup: 'Please select a Group',
    joinKeyword: 'Join Group Keyword',
    leaveKeyword: 'Leave Group Keyword',
    enterKeyword: 'You must enter a Keyword',
    selectedExportName: 'ZEB_Mobile_User_Group_',
    allExportName: 'ZEB_Mobile_All_User_Group',
    saveTitle: 'Save As',
    fileName: 'File name',
    fileType: 'CSV File (*.csv)',
    saveButton: 'Save',
    cancelButton: 'Cancel',
  },

  sent: {
    tab: 'riraZEZA Sent',
    grid: 'riraZEZA replies sent',
    number: 'Number',
    tag: 'Tag',
  },
};

/** Letters and digits only, as the name and keyword fields take them. */
export function lettersAndDigits(text: string): string {
  return text.replace(/[^A-Za-z0-9]/g, '');
}

/** The key filter of those fields: a printable key other than a letter or digit is refused. */
export function refuseOtherKeys(event: KeyboardEvent): void {
  if (event.key.length === 1 && !/^[A-Za-z0-9]$/.test(event.key) && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
  }
}
