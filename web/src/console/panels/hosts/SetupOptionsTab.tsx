import type { ComponentType } from 'preact';

import { FitTemplateOption } from '../screens/FitTemplateOption';
import { InstallModeOption } from '../system/InstallModeOption';
import { OptionControls } from '../system/OptionControls';
import { RotationOptions } from '../system/RotationOptions';
import { SystemPasswordGroup } from '../system/SystemPasswordGroup';
import { UpdateServerGroup } from '../system/UpdateServerGroup';
import { SystemMessageDisplays } from '../voting/VotingOptions';
import { UserDatabaseAdminGroup } from '../userdata/UserDatabaseButtons';

// The "Setup and Options" tab: one group per option area; each subsystem
// adds its group with one line below.
const groups: { key: string; component: ComponentType }[] = [
  { key: 'options', component: OptionControls },
  { key: 'fittemplate', component: FitTemplateOption },
  { key: 'installmode', component: InstallModeOption },
  { key: 'rotation', component: RotationOptions },
  { key: 'systempassword', component: SystemPasswordGroup },
  { key: 'systemmessagedisplays', component: SystemMessageDisplays },
  { key: 'updates', component: UpdateServerGroup },
  { key: 'userdatabaseadmin', component: UserDatabaseAdminGroup },
];

export function SetupOptionsTab() {
  return (
    <div class="setup-options">
      {groups.map(({ key, component: Group }) => (
        <Group key={key} />
      ))}
    </div>
  );
}
