// Captions and messages of the GSM Modem tab's SIM PIN box.
export const simPinTexts = {
  group: 'SIM PIN',
  asks: 'The SIM asks for its PIN: no SMS can come in until it has it.',
  open: 'Enter PIN',
  field: 'PIN',
  keep: 'Keep it: the console enters it whenever the SIM asks (stored on this PC, readable by the console alone)',
  enter: 'OK',
  cancel: 'Cancel',
  trying: 'The PIN is being tried...',
  refused: 'The SIM refused the PIN. It will not be tried again.',
  lockWarning: (refused: number) =>
    refused >= 2
      ? `The SIM has refused ${refused} PINs: one more wrong PIN may lock it. Check the PIN that came with the SIM card.`
      : 'Three wrong PINs lock the SIM: check the PIN that came with the SIM card.',
  kept: 'A PIN is kept for this SIM.',
  forget: 'Forget the kept PIN',
};
