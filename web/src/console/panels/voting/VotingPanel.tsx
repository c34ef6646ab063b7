import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { voting } from '../../../api/voting';
import { currentPanel } from '../../panelState';
import { TabStrip } from '../../widgets/TabStrip';
import { PanelClose } from '../PanelClose';
import { DrawControls } from './DrawControls';
import { texts } from './texts';
import { VotingSetupTab } from './VotingSetupTab';
import './voting.css';
import './votingCommands';
import { commitSetup, startVotingUpdates, votingState } from './votingStore';

// The Voting panel: the vote set-up with the live result labels, and the
// vote draw with its winner SMS. Each time it comes to front the pending
// edits are saved and the results are read afresh.
export function VotingPanel() {
  const current = useSignal('setup');
  useEffect(() => startVotingUpdates(), []);
  const inFront = currentPanel.value === 'voting';
  useEffect(() => {
    if (!inFront) return;
    void commitSetup()
      .then(() => voting.open())
      .then(
        (state) => (votingState.value = state),
        () => {},
      );
  }, [inFront]);

  return (
    <div class="panel-body voting-panel">
      <PanelClose kind="saving" label={texts.close} before={commitSetup} />
      <h2 class="panel-caption">{texts.caption}</h2>
      <TabStrip
        label={texts.caption}
        current={current.value}
        onSelect={(key) => (current.value = key)}
        tabs={[
          { key: 'setup', caption: texts.tabs.setup, content: <VotingSetupTab /> },
          { key: 'winner', caption: texts.tabs.winner, content: <DrawControls tab="vote" /> },
        ]}
      />
    </div>
  );
}
