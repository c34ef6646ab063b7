// Captions and messages of the Crowd box.
export const crowdTexts = {
  box: 'Crowd',
  show: 'Crowd',
  hide: 'Hide crowd',
  intro: 'Simulated guests text the console through the test phone: greetings, requests, votes, keywords, rude words.',
  guests: 'Guests',
  perMinute: 'SMS a minute',
  start: 'Start',
  stop: 'Stop',
  count: (sent: number, running: boolean) => `${running ? 'Texting' : 'Stopped'}: ${sent} SMS sent`,
  edit: 'Its texts are in "Conf/crowd.txt" of the data home; edit them freely.',
};
