import { texts } from './texts';

// The Manager panel. Its controls are added by the subsystem that owns it.
export function ManagersPanel() {
  return (
    <div class="panel-body">
      <h2 class="panel-caption">{texts.caption}</h2>
    </div>
  );
}
