import { useComputed, useSignal } from '@preact/signals';

import { voting } from '../../../api/voting';
import { engineState } from '../../core/engineState';
import { confirm } from '../../dialogs/dialogs';
import { runAction } from '../messages/runAction';
import { texts } from './texts';
import { drawsState, winningLetter } from './votingStore';

const t = texts.draw;

// The draw controls of the "Send Winner SMS " tab (tab "vote": among the
// voters of the winning answer) and of the "Prize Picker " tab (tab
// "prize": among the guests whose messages were on screen). Both send the
// last winner drawn on either tab, with this tab's message and confirmation.
export function DrawControls(props: { tab: 'vote' | 'prize' }) {
  const message = useSignal(t.defaultMessage);
  const confirmation = useSignal(t.confirmStart);
  const state = drawsState.value;
  const enabled = state?.enabled ?? false;
  const lists = state?.[props.tab] ?? { winners: [], codes: [] };
  // The sender's note is shown on the prize tab only.
  const sending = useComputed(() => engineState.value?.labels.sending ?? '');
  const prize = props.tab === 'prize';

  const pick = () =>
    void runAction(() => (prize ? voting.pickPrizeWinner() : voting.pickVoteWinner(winningLetter.value)));

  const send = async () => {
    const typed = confirmation.value;
    if (!(await runAction(() => voting.sendWinnerSms(typed, message.value, false)))) return;
    confirmation.value = t.confirmStart;
    if (!(await confirm(t.sureQuestion))) return;
    await runAction(() => voting.sendWinnerSms(typed, message.value, true));
  };

  return (
    <div class="draw-controls" data-tab={props.tab}>
      {!enabled && (
        <p class="draw-disabled" role="note">
          {t.disabled}
        </p>
      )}
      <div class="draw-lists">
        <label class="field">
          <span>{t.winners}</span>
          <select size={6} aria-label={t.winners}>
            {lists.winners.map((line, i) => (
              <option key={i}>{line}</option>
            ))}
          </select>
        </label>
        <label class="field">
          <span>{t.codes}</span>
          <select size={6} aria-label={t.codes}>
            {lists.codes.map((line, i) => (
              <option key={i}>{line}</option>
            ))}
          </select>
        </label>
      </div>
      <div class="buttons start">
        <button type="button" disabled={!enabled} onClick={pick}>
          {t.pick}
        </button>
      </div>
      <p class="draw-note">{t.note}</p>
      <textarea
        aria-label={t.message}
        rows={4}
        maxLength={140}
        disabled={!enabled}
        value={message.value}
        onInput={(event) => (message.value = event.currentTarget.value)}
      />
      <label class="field">
        <span>{t.confirmHint}</span>
        <input
          aria-label={t.confirmHint}
          maxLength={3}
          disabled={!enabled}
          value={prize ? confirmation.value.toUpperCase() : confirmation.value}
          onInput={(event) => (confirmation.value = event.currentTarget.value)}
        />
      </label>
      <div class="buttons start">
        <button type="button" disabled={!enabled} onClick={() => void send()}>
          {t.send}
        </button>
        {prize && sending.value && <span class="draw-sending">{sending.value}</span>}
      </div>
    </div>
  );
}
