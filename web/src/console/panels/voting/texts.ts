// Captions and messages of the Voting panel.
export const texts = {
  caption: 'Voting',
};
