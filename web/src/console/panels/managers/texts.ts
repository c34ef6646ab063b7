// Captions and messages of the Manager panel.
export const texts = {
  caption: 'Manager',
  close: 'Close Manager',
  userDatabaseTab: '   User Database  ',
  editUserDatabase: 'Edit User Database',
  exportUserDatabase: 'Export User Database',
};
