// Captions and messages of the Manager panel.
export const texts = {
  caption: 'Manager',
  close: 'Close Manager',
};
