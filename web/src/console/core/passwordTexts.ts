// Captions of the change-password forms and the install-mode option.
export const texts = {
  managersTab: '   Managers Password',
  systemGroup: '   System Password',
  newPassword: 'New Password',
  confirmPassword: 'Confirm Password',
  changePassword: 'Change Password',
  installMode: 'Enable install mode',
  firstPasswords: {
    title: 'Set Passwords',
    intro:
      'No system or manager password has been set yet. Choose both now: the System Setup panel opens with the ' +
      'system password, the Manager panel with either.',
    system: 'System Password',
    manager: 'Managers Password',
    set: 'Set Passwords',
    cancel: 'Cancel',
    onThisPc: 'No system or manager password has been set yet: set them on the venue PC first.',
  },
  installModeQuestion:
    'This feature is designed for installers to stop unauthorised access to the main PC, we advise you only ' +
    'enable this feature if you really want to restrict the operator access to main PC' +
    '\n\n' +
    'Enabling this feature will disable windows keys, remove CTRL+ALT+DEL control and change Windows log-in.' +
    '\n\n' +
    'Do you wish to continue?',
};
