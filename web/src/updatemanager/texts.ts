// Names of ZebUpdateManager's page parts that the window had no caption for;
// the window's own captions come from the program (UpdaterCaptions).
export const updaterLabels = {
  download: 'Download',
  memo: 'Messages',
  status: 'Status',
  overall: 'Overall',
  currentFile: 'Current file',
};
