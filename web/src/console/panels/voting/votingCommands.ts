// "Show Voting" and "Show Voting Results" of the toolbar and the File menu:
// the pending edits are saved, the vote screen goes on the output for the
// display time, and the messages panel comes to front.
import { voting } from '../../../api/voting';
import { registerAction } from '../../actions';
import { showPanel } from '../../panelState';
import { texts as menu } from '../../texts';
import { runAction } from '../../dialogs/runAction';
import { commitSetup } from './votingStore';

async function showVoteScreen(show: () => Promise<unknown>): Promise<void> {
  await commitSetup();
  if (await runAction(show)) showPanel('messages');
}

registerAction(menu.menu.showVoting, () => showVoteScreen(voting.showVoting));
registerAction(menu.menu.showVotingResults, () => showVoteScreen(voting.showVotingResults));
