import { actionFor, perform } from '../../actions';
import { texts } from './texts';

// The Manager panel's way into the user database: the two commands the
// user database registers under these captions (greyed out until then).
export function ManagersUserDatabaseTab() {
  return (
    <div class="tab-body">
      {[texts.editUserDatabase, texts.exportUserDatabase].map((caption) => {
        const action = actionFor(caption);
        return (
          <button key={caption} type="button" disabled={!action} onClick={() => action && void perform(action)}>
            {caption}
          </button>
        );
      })}
    </div>
  );
}
