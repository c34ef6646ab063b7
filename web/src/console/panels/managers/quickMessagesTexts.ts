// Captions of the " Operator Quick Messages " tab of the Manager panel.
export const quickMessagesTexts = {
  tab: ' Operator Quick Messages ',
  list: 'Operator quick messages',
  memo: 'New quick message',
  add: 'Add New Quick Message',
  delete: 'Delete highlighted message',
};
