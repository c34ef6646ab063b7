import { useComputed, useSignal } from '@preact/signals';

import { voting } from '../../../api/voting';
import { engineState } from '../../core/engineState';
import { withPanelRight } from '../../core/panelLocks';
import { confirm } from '../../dialogs/dialogs';
import { runAction } from '../../dialogs/runAction';
import { texts } from './texts';
import { drawsState, votingState, winningLetter } from './votingStore';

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
  const turnedOn = useSignal(false);
  // How many draws there were when this tab queued its winner SMS: a later
  // draw on either tab is another winner, and the note goes.
  const queuedAt = useSignal<number | null>(null);
  const draws = (state?.vote.winners.length ?? 0) + (state?.prize.winners.length ?? 0);
  const smsNote = queuedAt.value === draws ? (state?.winner ? t.smsQueued : t.smsSent) : null;

  const enable = async () => {
    if (await withPanelRight('system', () => runAction(() => voting.setPrizeSending(true)))) turnedOn.value = true;
  };

  const pick = () =>
    void runAction(() => (prize ? voting.pickPrizeWinner() : voting.pickVoteWinner(winningLetter.value)));

  const send = async () => {
    const typed = confirmation.value;
    if (!(await runAction(() => voting.sendWinnerSms(typed, message.value, false)))) return;
    confirmation.value = t.confirmStart;
    if (!(await confirm(t.sureQuestion))) return;
    if (await runAction(() => voting.sendWinnerSms(typed, message.value, true))) queuedAt.value = draws;
  };

  return (
    <div class="draw-controls" data-tab={props.tab}>
      {!enabled && (
        <div class="draw-off">
          <p class="draw-disabled" role="note">
            {t.disabled}
          </p>
          <p class="draw-hint">{t.disabledHint}</p>
          <div class="buttons start">
            <button type="button" onClick={() => void enable()}>
              {t.enable}
            </button>
          </div>
        </div>
      )}
      {enabled && turnedOn.value && (
        <p class="draw-hint" role="status">
          {t.enabled}
        </p>
      )}
      {!prize && <WinningAnswer />}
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
      {smsNote && (
        <p class="draw-hint" role="status">
          {smsNote}
        </p>
      )}
    </div>
  );
}

// Where the vote draw's winning answer comes from, so "You have not selected
// the winning answer" never leaves the operator looking for it.
function WinningAnswer() {
  const letter = winningLetter.value;
  const answer = letter ? votingState.value?.answers[letter.charCodeAt(0) - 65] : undefined;
  return (
    <p class="draw-hint" data-winning={letter ?? ''}>
      {letter ? t.winningChosen(answer ? `${letter}) ${answer}` : letter) : t.winningNone}
    </p>
  );
}
