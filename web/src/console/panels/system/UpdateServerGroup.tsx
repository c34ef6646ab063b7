import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { updates, type UpdateSettings } from '../../../api/updates';
import { runAction } from '../../dialogs/runAction';
import { updateTexts as t } from './updateTexts';

type Field = keyof UpdateSettings;

// The "Updates" group of the "Setup and Options" tab: each field is stored
// when it is left (a half-typed address is never checked).
export function UpdateServerGroup() {
  const settings = useSignal<UpdateSettings | null>(null);
  useEffect(() => {
    updates.settings().then(
      (s) => (settings.value = s),
      () => {},
    );
  }, []);
  const s = settings.value;
  if (!s) return null;
  const save = (field: Field, value: string) =>
    void runAction(async () => {
      try {
        settings.value = await updates.save({ [field]: value });
      } catch (error) {
        settings.value = { ...s };  // back to what is stored
        throw error;
      }
    });
  const input = (field: Field, label: string, name: string) => (
    <label class="field">
      <span>{label}</span>
      <input name={name} value={s[field]} onChange={(event) => save(field, event.currentTarget.value)} />
    </label>
  );
  return (
    <fieldset class="option-group">
      <legend>{t.group}</legend>
      <p class="hint">{t.hint}</p>
      {input('server', t.server, 'UpdateServer')}
      {input('ca_file', t.caFile, 'UpdateCAFile')}
      {input('public_key', t.publicKey, 'UpdatePublicKey')}
    </fieldset>
  );
}
