// Captions and messages of the Messages panel, as the console has always
// shown them (blanks included).
export const texts = {
  caption: 'Messages',

  tabs: {
    // Until the first counts arrive.
    authorise: ' Authorise Messages (0) ',
    stack: ' Message Stack (0) ',
    displayed: 'Displayed messages ',
    screenMessages: 'Screen Messages',
    operator: ' Operator Messages (0) ',
    history: 'Message History',
  },

  authorise: {
    grid: 'Messages awaiting authorisation',
    user: 'USER: ',
    editHint: 'Messages can be edited before it they are authorised',
    authorise: 'Authorise',
    disregard: 'Disregard',
    ban: 'Ban User',
    safeWord: 'Add Safe Word',
    filteredWord: 'Add Filtered Word',
    add: 'Add',
    selectFirst: 'You must select a message first',
    gone: 'This message was dealt with elsewhere: choose another',
    banQuestion: (user: string) =>
      `Ban ${user || 'this user'}? Their messages will no longer reach the screen.`,
    wordAdded: (list: 'safe' | 'filtered', word: string) =>
      list === 'safe'
        ? `"${word}" is now a safe word: it is never starred.`
        : `"${word}" is now a filtered word: it is starred out of every later message.`,
    long: 'Long message: the screen shows three lines at most, so its end may be cut off. Shorten it here if the end matters.',
  },

  columns: { user: 'User', msg: 'Message', time: 'Time' },
  // The last row of a queue grid while more rows are to be read.
  moreRows: 'More messages…',

  stack: { grid: 'Message stack', delete: 'Delete' },
  deleteMessage: 'Delete Message?',

  displayed: {
    cards: 'Messages on screen',
    grid: 'Displayed messages',
    remove: 'X',
    stats: '  System Stats  ',
    menu: 'Displayed message',
    sendToVideoCloth: 'Send To Video Cloth File',
    deleteMessage: 'Delete Message',
  },

  screen: {
    memo: 'Operator message',
    post: 'Post Message',
    reminder: 'Add To Operator Request  Message Box',
    picker: 'Quick messages',
    name: 'Name',
    icon: 'Icon',
  },

  requests: {
    birthday: {
      hint: "Any text messages that starts with 'Birthday' will appear below",
      delete: 'Delete highlighted request',
    },
    request: {
      hint: "Any text messages that starts with 'Request' will appear below",
      delete: 'Delete highlighted request',
    },
    private: {
      hint: "Any text messages that starts with 'PM' will appear below",
      delete: 'Delete highlighted message',
    },
  },

  history: {
    list: 'Message history for this session',
    export: 'Export History',
    saveTitle: 'Export History',
    fileName: 'File name',
    fileType: 'TxT File (*.txt)',
    proposedName: 'ZEB_Mobile_Msg_History',
    save: 'Save',
    cancel: 'Cancel',
  },
};
