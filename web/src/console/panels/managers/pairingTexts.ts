// Captions of the Manager panel's "Pair a Phone" tab.
export const pairingTexts = {
  tab: '   Pair a Phone',
  intro: 'Scan the code with the phone or tablet: it opens the message panel, and nothing else, without a password.',
  newLink: 'Show Pairing Code',
  validFor: (seconds: number) => `The code works once, for ${Math.round(seconds / 60)} minutes.`,
  expired: 'The code has expired. Show a new one.',
  fingerprint: 'Certificate fingerprint (SHA-256)',
  certificate: 'Download the venue certificate',
  certificateHelp: 'Install and trust it once on each tablet or screen; see the network guide.',
  devices: 'Paired devices',
  none: 'No device is paired.',
  revoke: 'Revoke',
  pairedAt: 'Paired',
  seen: 'Last seen',
  secondsAgo: (seconds: number) => (seconds < 60 ? 'just now' : `${Math.floor(seconds / 60)} min ago`),
};
