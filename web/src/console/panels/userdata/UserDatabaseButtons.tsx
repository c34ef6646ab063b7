import { exportAddress, users } from '../../../api/users';
import { showMessage } from '../../dialogs/dialogs';
import { texts } from './texts';
import { openUsers, report } from './userStore';

// "Export User Database": the browser saves the file the console writes.
async function exportUsers(): Promise<void> {
  try {
    const first = await users.page('PhoneNo', 0, 1);
    if (first.total === 0) return showMessage(texts.noUsers, 'warning');
  } catch (error) {
    return report(error);
  }
  const link = document.createElement('a');
  link.href = exportAddress;
  link.download = '';
  link.click();
}

// "Edit User Database" and "Export User Database", as the System Setup
// panel's group and the Manager panel's tab show them.
export function UserDatabaseButtons(props: { from: 'managers' | 'system' }) {
  return (
    <div class="buttons">
      <button type="button" onClick={() => openUsers(props.from)}>
        {texts.edit}
      </button>
      <button type="button" onClick={() => void exportUsers()}>
        {texts.exportDb}
      </button>
    </div>
  );
}

// The "  User Database Admin  " group of the "Setup and Options" tab.
export function UserDatabaseAdminGroup() {
  return (
    <fieldset class="option-group">
      <legend class="keep-spaces">{texts.adminGroup}</legend>
      <UserDatabaseButtons from="system" />
    </fieldset>
  );
}

// The Manager panel's "   User Database  " tab.
export function ManagerUserDatabaseTab() {
  return <UserDatabaseButtons from="managers" />;
}
