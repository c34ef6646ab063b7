import { useEffect } from 'preact/hooks';

import { DrawControls } from './DrawControls';
import './voting.css';
import { startVotingUpdates } from './votingStore';

// The "Prize Picker " tab of the Messages panel: a draw among the guests
// whose messages have been on screen.
export function PrizePickerTab() {
  useEffect(() => startVotingUpdates(), []);
  return <DrawControls tab="prize" />;
}
