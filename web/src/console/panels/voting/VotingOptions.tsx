import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { voting, type VotingOptions } from '../../../api/voting';
import { showMessage } from '../../dialogs/dialogs';
import { texts } from './texts';
import { reloadDraws } from './votingStore';

const t = texts.options;

function useOptions() {
  const options = useSignal<VotingOptions | null>(null);
  useEffect(() => {
    voting.options().then(
      (value) => (options.value = value),
      () => {},
    );
  }, []);
  return options;
}

const report = (error: unknown) => showMessage(error instanceof Error ? error.message : String(error), 'error');

// Every change of the field is stored at once; the writes go one after
// another so the last text typed is the one kept.
let voteTextWrites: Promise<unknown> = Promise.resolve();

// The "System Message Displays" box of the "Setup and Options" tab (the
// vote invitation text of the vote screens).
export function SystemMessageDisplays() {
  const options = useOptions();
  const text = useSignal<string | undefined>(undefined);
  if (!options.value) return null;
  const change = (value: string) => {
    text.value = value;
    voteTextWrites = voteTextWrites.then(() => voting.setVoteText(value)).catch(report);
  };
  return (
    <fieldset class="system-message-displays">
      <legend>{t.displays}</legend>
      <label class="field">
        <span>{t.voteText}</span>
        <input value={text.value ?? options.value.vote_text} onInput={(event) => change(event.currentTarget.value)} />
      </label>
    </fieldset>
  );
}

// The "  General Options   " tab: "Enable prize winner sending" switches
// the draws and the winner SMS of both draw tabs on or off.
export function GeneralOptionsTab() {
  const options = useOptions();
  if (!options.value) return null;
  const change = async (enabled: boolean) => {
    try {
      options.value = await voting.setPrizeSending(enabled);
    } catch (error) {
      await report(error);
    }
    await reloadDraws();
  };
  return (
    <div class="general-options">
      <label class="option">
        <input
          type="checkbox"
          checked={options.value.prize_sending}
          onChange={(event) => void change(event.currentTarget.checked)}
        />
        {t.prizeSending}
      </label>
    </div>
  );
}
