// Captions and messages of the test phone box.
export const testPhoneTexts = {
  box: 'Test phone',
  number: 'From number',
  text: 'Text',
  send: 'Send to the console',
  sent: 'Sent by the console',
  unavailable: 'The test phone works while the serial port "virtual" is in use (System Setup, GSM Modem).',
  sentNote: 'Sent — it arrives at the next poll.',
  waiting: 'The SMS goes in as soon as the modem is free.',
  show: 'Show test phone',
  hide: 'Hide test phone',
};
