// Messages of the API client itself.
export const texts = {
  unreachable: 'ZEB Variro is not answering. Is the console still running?',
  badAnswer: 'ZEB Variro sent an answer this page does not understand.',
};
