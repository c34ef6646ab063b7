import { useEffect, useRef } from 'preact/hooks';

import { users } from '../../../api/users';
import { texts } from './texts';
import { importState, reloadImport, report } from './userStore';

// "Number Import": one number a line; "Add" starts the import on the
// console, which works through it in batches and reports as it goes. The box
// is left to the browser: a paste of 100,000 lines is never re-rendered.
export function NumberImport() {
  const box = useRef<HTMLTextAreaElement>(null);
  useEffect(() => void reloadImport(), []);
  const state = importState.value;
  const running = state?.running ?? false;
  return (
    <fieldset class="number-import">
      <legend>{texts.importBox}</legend>
      <textarea ref={box} aria-label={texts.importBox} rows={10} />
      <div class="buttons">
        <button type="button" onClick={() => box.current && (box.current.value = '')}>
          {texts.clear}
        </button>
        <button
          type="button"
          disabled={running}
          onClick={() =>
            void users.startImport(box.current?.value ?? '').then((progress) => (importState.value = progress), report)
          }
        >
          {texts.add}
        </button>
        <button
          type="button"
          disabled={!running}
          onClick={() => void users.stopImport().then((progress) => (importState.value = progress), report)}
        >
          {texts.stopImport}
        </button>
      </div>
      <progress aria-label={texts.importProgress} max={Math.max(1, state?.lines ?? 0)} value={state?.checked ?? 0} />
      <p role="status" aria-label={texts.toCheck.trim()}>{texts.toCheck + (state?.lines ?? 0)}</p>
      <p role="status" aria-label={texts.checked.trim()}>{texts.checked + (state?.checked ?? 0)}</p>
      <p role="status" aria-label={texts.added.trim()}>{texts.added + (state?.added ?? 0)}</p>
      {state && state.refused > 0 && (
        <div class="refused">
          <p role="status" aria-label={texts.refused.trim()}>{texts.refused + state.refused}</p>
          <ul aria-label={texts.refused.trim()}>
            {state.refused_lines.map((line, i) => (
              <li key={i}>{line}</li>
            ))}
          </ul>
        </div>
      )}
      {state?.error && <p class="message message-error">{state.error}</p>}
    </fieldset>
  );
}
