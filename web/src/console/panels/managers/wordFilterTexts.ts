// Captions of the "Word Filter" tab of the Manager panel.
export const wordFilterTexts = {
  tab: 'Word Filter',
  columns: { word: 'Word', added: 'Date Added' },
  filtered: { group: 'Filtered Words', grid: 'Filtered words', field: 'Filtered Word' },
  safe: { group: 'Safe Words', grid: 'Safe words', field: 'Safe Word' },
  add: 'Add',
  remove: 'Remove',
  enabled: 'Word Filter Enabled',
};
