// Captions and messages of the test phone box.
export const testPhoneTexts = {
  box: 'Test phone',
  number: 'From number',
  text: 'Text',
  send: 'Send to the console',
  sent: 'Sent by the console',
  unavailable: 'The test phone works while the serial port "virtual" is in use (System Setup, GSM Modem).',
  sentNote: "In the modem's inbox: the console reads it at its next poll (every 15 seconds)…",
  read: 'Read by the console.',
  show: 'Show test phone',
  hide: 'Hide test phone',
};
