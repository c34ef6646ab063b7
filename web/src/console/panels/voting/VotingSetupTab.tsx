import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import { templates } from '../../../api/output';
import { voting, type PictureFolder, type VotePicture } from '../../../api/voting';
import { confirm, openDialog } from '../../dialogs/dialogs';
import { runAction } from '../../dialogs/runAction';
import { PicturePicker, PicturePreview } from './PicturePicker';
import { texts } from './texts';
import { commitSetup, editSetup, setupDraft, votingState, winningLetter } from './votingStore';

const t = texts.setup;
const letters = Array.from({ length: 26 }, (_, i) => String.fromCharCode(65 + i));

// The "  Voting Setup  " tab: the vote template, the question and the 26
// answers (each with its winning-answer radio button and its result label,
// which moves as votes arrive), the four vote pictures, and "Set Vote",
// "Reset All" and "Reset Results".
export function VotingSetupTab() {
  const templateList = useSignal<string[]>([]);
  const chosen = useSignal<string | undefined>(undefined);
  // What "Set Vote" made, said once it is done.
  const note = useSignal('');
  useEffect(() => {
    const load = () =>
      templates().then(
        (all) => (templateList.value = all.lists.VoteTemplatesComboBox),
        () => {},
      );
    void load();
    const stop = subscribe('templates', () => void load());
    const stopConnect = onConnect(() => void load());
    return () => {
      stop();
      stopConnect();
    };
  }, []);

  const state = votingState.value;
  const fields = setupDraft.value ?? {
    question: state?.question ?? null,
    answers: letters.map((_, i) => state?.answers[i] ?? null),
  };
  const template = chosen.value ?? state?.template ?? '';

  const editQuestion = (question: string) => editSetup({ ...fields, question });
  const editAnswer = (index: number, answer: string) =>
    editSetup({ ...fields, answers: fields.answers.map((a, i) => (i === index ? answer : a)) });

  const act = async (action: () => Promise<unknown>) => {
    await commitSetup();
    return runAction(action);
  };
  const setVote = async () => {
    note.value = '';
    if (!(await act(() => voting.setVote(template)))) return;
    const last = fields.answers.reduce((found, answer, i) => (answer?.trim() ? i : found), 1);
    note.value = t.voteSet(letters[last]);
  };
  const resetAll = async () => {
    if (!(await confirm(texts.confirmResetAll))) return;
    await act(voting.resetAll);
    winningLetter.value = null;
  };
  const resetResults = async () => {
    if (await confirm(texts.confirmResetResults)) await act(voting.resetResults);
  };
  const change = async (picture: VotePicture['letter']) => {
    let folders: PictureFolder[] = [];
    if (!(await runAction(async () => (folders = await voting.pictures())))) return;
    const file = await openDialog<string | null>((close) => <PicturePicker folders={folders} onClose={close} />);
    if (file) await runAction(() => voting.changePicture(picture, file));
  };

  return (
    <div class="voting-setup">
      <div class="voting-head">
        <label class="field">
          <span>{t.template}</span>
          <select value={template} onChange={(event) => (chosen.value = event.currentTarget.value)}>
            <option value="">{t.selectTemplate}</option>
            {templateList.value.map((item) => (
              <option key={item} value={item}>
                {item}
              </option>
            ))}
          </select>
        </label>
        <label class="field question">
          <span>{t.question}</span>
          <input value={fields.question ?? ''} onInput={(event) => editQuestion(event.currentTarget.value)} />
        </label>
      </div>

      <table class="answers" aria-label={t.answers}>
        <thead>
          <tr>
            <th scope="col" />
            <th scope="col">{t.answers}</th>
            <th scope="col">{t.winning}</th>
            <th scope="col">{t.result}</th>
          </tr>
        </thead>
        <tbody>
          {letters.map((letter, i) => (
            <tr key={letter}>
              <th scope="row">{letter}</th>
              <td>
                <input
                  aria-label={letter}
                  value={fields.answers[i] ?? ''}
                  onInput={(event) => editAnswer(i, event.currentTarget.value)}
                />
              </td>
              <td>
                <input
                  type="radio"
                  name="winning-answer"
                  aria-label={`${t.winning} ${letter}`}
                  checked={winningLetter.value === letter}
                  onChange={() => (winningLetter.value = letter)}
                />
              </td>
              <td>
                <output aria-label={`${t.result} ${letter}`} id={`VoteResultsLbl${letter}`}>
                  {state?.results.labels[i] ?? '0%'}
                </output>
              </td>
            </tr>
          ))}
        </tbody>
      </table>

      <div class="voting-side">
        <fieldset class="vote-pictures">
          <legend>{t.pictures}</legend>
          {(state?.pictures ?? []).map((picture) => (
            <div key={picture.letter} class="vote-picture-box" role="group" aria-label={t.picture(picture.letter)}>
              <span>{t.picture(picture.letter)}</span>
              <PicturePreview file={picture.file} alt={t.picture(picture.letter)} />
              <button type="button" onClick={() => void change(picture.letter)}>
                {t.change}
              </button>
            </div>
          ))}
        </fieldset>
        <p class="vote-totals">
          <span>
            {t.total}
            <output aria-label={t.total.trim()}>{state?.results.total || '0'}</output>
          </span>
          <span>
            {t.sessionVotes}
            {state?.session_votes ?? 0}
          </span>
        </p>
        <div class="buttons start">
          <button type="button" onClick={() => void setVote()}>
            {t.setVote}
          </button>
          <button type="button" onClick={() => void resetAll()}>
            {t.resetAll}
          </button>
          <button type="button" onClick={() => void resetResults()}>
            {t.resetResults}
          </button>
        </div>
        {note.value && (
          <p class="note" role="status">
            {note.value}
          </p>
        )}
      </div>
    </div>
  );
}
