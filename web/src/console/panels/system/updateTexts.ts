// Captions of System Setup's update server group.
export const updateTexts = {
  group: 'Updates',
  server: 'Update server',
  caFile: 'Update CA file',
  publicKey: 'Update public key',
  hint: 'The console and ZebUpdateManager fetch updates from this https address; archives must be signed with this key.',
};
