// Captions of the console's common dialogs.
export const texts = {
  ok: 'OK',
  cancel: 'Cancel',
  yes: 'Yes',
  no: 'No',
  enterPassword: 'Enter Password',
  incorrectPassword: 'Incorrect Password',
  busy: 'Please wait…',
  information: 'Information',
  warning: 'Warning',
  error: 'Error',
  confirm: 'Confirm',
};
