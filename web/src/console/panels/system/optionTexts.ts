// Captions and messages of the option controls of "Setup and Options".
export const optionTexts = {
  messageText: 'Message text',
  systemName: 'System Name',
  systemNameHint: 'Used to set the Bluetooth name for users to send photos',
  autoSession: 'Enable auto session name',
  autoVideo: 'Enable auto video on start-up',
  showPicMsg: 'Show notification for pictures messages',
  autoMessages: 'Enable auto message authorisation',
  autoMessagesQuestion:
    'This feature is not recommended, messages will be filtered by the word filter but the content can not be ' +
    'checked. By enabling this feature you agree to take all responsibility for the content of the messages, are ' +
    'you sure you wish to enable this feature?',
  controlPanelMonitor: 'Control Panel Monitor Number',
  outputMonitor: 'Output Monitor Number',
  monitorsUnknown: 'This PC cannot tell its monitors',
  enableOutput: 'Enable ZEB main output',
  xmlPath: 'XML path',
  enableBluff: 'Enable BluffTitler',
  bluffPath: 'BluffTitler EXE path',
  browse: '..',
  managerDatabase: 'Enable Manager Acess to Database',
  managerSlideShow: 'Enable Manager Acess to SlideShow',
  populateBlank: 'Populate Blank Messages On Start Up',
  picker: {
    folderTitle: 'Browse For Folder',
    fileTitle: 'Open',
    folder: 'Folder',
    up: 'Up',
    choose: 'OK',
    cancel: 'Cancel',
    unreadable: 'This folder cannot be read',
    bluffFilter: 'BluffTitler',
    bluffFile: 'BluffTitler.exe',
    allFiles: 'All files',
  },
};
