import { core } from '../../../api/core';
import { ChangePasswordForm } from '../../core/ChangePasswordForm';
import { texts } from '../../core/passwordTexts';

// The "   Managers Password" tab: changes the manager password.
export function ManagersPasswordTab() {
  return <ChangePasswordForm label={texts.managersTab.trim()} change={core.changeManagersPassword} />;
}
