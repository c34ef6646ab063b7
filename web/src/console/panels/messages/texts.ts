// Captions and messages of the Messages panel.
export const texts = {
  caption: 'Messages',
};
