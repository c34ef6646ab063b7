import { ModemStatus } from './status/ModemStatus';
import { OutputPreview } from './status/OutputPreview';
import { OutputStatus } from './status/OutputStatus';
import { QueueStatus } from './status/QueueStatus';
import './status/statusLine.css';

// The console's status line, below the work panels: one small part per
// subsystem, each keeping itself up to date.
export function StatusLine() {
  return (
    <div class="status-line" role="status" aria-label="Status line">
      <ModemStatus />
      <OutputStatus />
      <QueueStatus />
      <OutputPreview />
    </div>
  );
}
