import { RepliesBox } from './RepliesBox';
import { RiraZezaBox } from './RiraZezaBox';
import './campaigns.css';

// The Manager panel's "riraZEZA and SMS responces" tab: the keyword tags and
// the automatic replies of the moderation actions.
export function RiraZezaTab() {
  return (
    <div class="campaign-boxes">
      <RiraZezaBox />
      <RepliesBox />
    </div>
  );
}
