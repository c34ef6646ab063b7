// Captions and messages of the User Database panel.
export const texts = {
  caption: 'User Database',
};
