import { useEffect, useState } from 'preact/hooks';

import { fitTemplate, setFitTemplate } from '../../../api/output';
import { showMessage } from '../../dialogs/dialogs';
import { texts } from './texts';

// "Fit template to screen": stored at once; every screen takes it at once.
export function FitTemplateOption() {
  const [on, setOn] = useState<boolean | null>(null);
  useEffect(() => {
    void fitTemplate().then(
      (answer) => setOn(answer.FitTemplate),
      () => setOn(null),
    );
  }, []);
  if (on === null) return null;
  const change = async (wanted: boolean) => {
    try {
      await setFitTemplate(wanted);
      setOn(wanted);
    } catch (error) {
      await showMessage(error instanceof Error ? error.message : String(error), 'error');
      setOn((await fitTemplate()).FitTemplate);
    }
  };
  return (
    <label class="option" title={texts.fitTemplateHint}>
      <input
        type="checkbox"
        name="FitTemplate"
        checked={on}
        onChange={(event) => void change(event.currentTarget.checked)}
      />
      {texts.fitTemplate}
    </label>
  );
}
