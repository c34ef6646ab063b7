import { core } from '../../../api/core';
import { ChangePasswordForm } from '../../core/ChangePasswordForm';
import { texts } from '../../core/passwordTexts';

// The "   System Password" group of the "Setup and Options" tab.
export function SystemPasswordGroup() {
  return (
    <fieldset class="option-group">
      <legend class="keep-spaces">{texts.systemGroup}</legend>
      <ChangePasswordForm label={texts.systemGroup.trim()} change={core.changeSystemPassword} />
    </fieldset>
  );
}
