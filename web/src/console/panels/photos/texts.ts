// Captions and messages of the Photos and Slideshows panel.
export const texts = {
  caption: 'Photos and Slideshows',
};
