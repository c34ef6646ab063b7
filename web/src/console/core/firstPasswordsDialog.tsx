import { Modal } from '../dialogs/Modal';
import { openDialog } from '../dialogs/dialogs';
import { FirstPasswordsForm } from './FirstPasswordsForm';
import { texts } from './passwordTexts';

/** "Set Passwords" over the console; true once both are stored, false on Cancel. */
export function askFirstPasswords(): Promise<boolean> {
  return openDialog<boolean>((close) => (
    <Modal title={texts.firstPasswords.title}>
      <FirstPasswordsForm onDone={() => close(true)} onCancel={() => close(false)} />
    </Modal>
  ));
}
