// What the voting panel and the draw tabs show, kept up to date from the
// console's notices ("votes" after every recorded vote and voting action,
// "draws" after every draw), so the result labels move while votes arrive.
// The setup fields keep the operator's edits while they are being saved;
// every voting action waits for those saves first (the pending edits are
// committed before the action).
import { signal } from '@preact/signals';

import { onConnect, subscribe } from '../../../api/events';
import { voting, type DrawsState, type VotingState } from '../../../api/voting';
import { showMessage } from '../../dialogs/dialogs';
import { loader } from '../../stores/loader';

export const votingState = signal<VotingState | undefined>(undefined);
export const drawsState = signal<DrawsState | undefined>(undefined);
/** The radio button of the winning answer ("A" to "Z"), for the vote draw. */
export const winningLetter = signal<string | null>(null);

export interface SetupDraft {
  question: string | null;
  answers: (string | null)[];
}
/** The operator's edit of the fields until it is saved and read back. */
export const setupDraft = signal<SetupDraft | undefined>(undefined);

export const reloadVoting = loader(voting.state, (value) => (votingState.value = value));
export const reloadDraws = loader(voting.draws, (value) => (drawsState.value = value));

let saves: Promise<void> = Promise.resolve();
let pendingSaves = 0;

/** Saves an edit of the question or an answer; saves run one after another. */
export function editSetup(draft: SetupDraft): void {
  setupDraft.value = draft;
  pendingSaves++;
  saves = saves
    .then(() => voting.saveSetup(draft.question, draft.answers))
    .then(
      () => undefined,
      (error: unknown) => showMessage(error instanceof Error ? error.message : String(error), 'error'),
    )
    .finally(async () => {
      if (--pendingSaves > 0) return;
      await reloadVoting();
      if (pendingSaves === 0) setupDraft.value = undefined;
    });
}

/** CommitPendingEdits: resolves once every edit is saved. */
export function commitSetup(): Promise<void> {
  return saves;
}

let started = false;

/** Subscribes once and loads; the panels call it when they mount. */
export function startVotingUpdates(): void {
  if (started) return;
  started = true;
  subscribe('votes', () => void reloadVoting());
  subscribe('draws', () => void reloadDraws());
  onConnect(() => {
    void reloadVoting();
    void reloadDraws();
  });
  void reloadVoting();
  void reloadDraws();
}
