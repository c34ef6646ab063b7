// Captions of the quick image panel and the celebration panel.
export const texts = {
  panel: 'Display Time for quick images and voting screens',
  displayTime: 'Display Time',
  buttons: 'Quick images',
  celebration: {
    title: 'Select Header and Message',
    headers: ['Happy Birthday', 'Congratulations', 'Other'] as const,
    other: 'Other header',
    message: 'Message',
    cancel: 'Cancel',
    ok: 'OK',
  },
};
