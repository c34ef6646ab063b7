import { useState } from 'preact/hooks';

import { Modal } from '../../dialogs/Modal';
import { showMessage } from '../../dialogs/dialogs';
import { texts } from './texts';

// The gender box: "OK" (the default button) without a choice asks for one
// and the box stays.
export function GenderBox(props: { onChoice: (gender: 'Male' | 'Female' | null) => void }) {
  const [gender, setGender] = useState<'Male' | 'Female' | null>(null);
  const ok = async (event: Event) => {
    event.preventDefault();
    if (!gender) return showMessage(texts.selectGender, 'warning');
    props.onChoice(gender);
  };
  return (
    <Modal title={texts.menu.gender}>
      <form onSubmit={ok} onKeyDown={(event) => event.key === 'Escape' && props.onChoice(null)}>
        <fieldset role="radiogroup" aria-label={texts.genderGroup.trim()}>
          <legend class="keep-spaces">{texts.genderGroup}</legend>
          {(['Male', 'Female'] as const).map((value) => (
            <label key={value}>
              <input type="radio" name="gender" checked={gender === value} onChange={() => setGender(value)} />
              {value === 'Male' ? texts.male : texts.female}
            </label>
          ))}
        </fieldset>
        <div class="buttons">
          <button type="submit">{texts.ok}</button>
          <button type="button" onClick={() => props.onChoice(null)}>
            {texts.cancel}
          </button>
        </div>
      </form>
    </Modal>
  );
}
