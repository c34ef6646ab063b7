// Captions and messages of the "  Private Chat  " tab of the Messages panel
// and its sub-tabs, as the console has always shown them (blanks included).
export const texts = {
  tab: '  Private Chat  ',
  tabs: { log: 'Logs and Stats', setup: 'Setup' },

  activate: 'Activate Private Chat',
  warning:
    'Please note, depending on your GSM provider you may be charged to send SMS messages, please check before using Private Chat',

  log: {
    grid: 'Chat log',
    activity: 'Activity',
    time: 'Time',
    block: 'Block User via ID number',
    unblock: 'Un-block User via ID number',
    go: 'Go',
    help: 'Commands',
    commands: [
      ['JoinChat', 'User wishes to join chat system'],
      ['user + ID + space + message', 'Send message to user'],
      ['BlockUser+ID', 'Block messages from user'],
      ['UnblockUser+ID', 'Unblock messages from user'],
      ['LeaveChat', 'User wishes to leave chat system'],
    ] as const,
  },

  setup: {
    systemName: 'System Name',
    joinMessage: 'Join Responce Message',
    previewLabel: 'Welcome preview',
    charsLeftLabel: 'Characters left',
    preview: (name: string) => `Welcome 2 ${name} Your ID is XX`,
    charsLeft: (left: number) => `Chars left:${left} of 320`,
    edit: 'Edit',
    cancel: 'Cancel',
    save: 'Save',
    icon: 'Icon',
    iconPicture: (icon: string) => `Chat icon ${icon}`,
    template: 'Template',
    selectTemplate: 'Select a template',
    activateTemplate: 'Activate Private Chat Template',
  },
};
