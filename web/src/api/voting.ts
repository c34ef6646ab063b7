// Calls of voting and the prize draws (docs/api.md, "Voting and prize
// draws"): the voting panel's setup, pictures and results, "Show Voting"
// and "Show Voting Results", the two draws and the winner SMS, and the
// System Setup panel's "Vote text" and "Enable prize winner sending".
import { api } from './client';

export type Letter = string; // "A" to "Z"

export interface VotePicture {
  letter: 'A' | 'B' | 'C' | 'D';
  /** The stored full path; empty when unset. */
  path: string;
  /** The path relative to the data home when it lies in a picture folder, else empty. */
  file: string;
}

export interface VotingState {
  question: string | null;
  /** A to Z; null for a field never filled. */
  answers: (string | null)[];
  /** The "Template" entry whose file is the vote template; empty when none is. */
  template: string;
  pictures: VotePicture[];
  /** The 26 result labels ("33.3%", "0%" until set) and the total number of votes. */
  results: { labels: string[]; total: string };
  session_votes: number;
  /** "Set Vote" has made a vote current in this run. */
  vote_set: boolean;
}

export interface PictureFolder {
  folder: string;
  /** Paths relative to the data home, shown to the console under /api/home-files/. */
  files: string[];
}

export interface DrawLists {
  winners: string[];
  codes: string[];
}
export interface DrawsState {
  /** "Enable prize winner sending". */
  enabled: boolean;
  /** A drawn winner that can still be sent. */
  winner: boolean;
  vote: DrawLists;
  prize: DrawLists;
}

export interface VotingOptions {
  vote_text: string;
  prize_sending: boolean;
}

type Ok = { ok: boolean };

/** The address a console panel loads a picture of the data home from. */
export function homeFileAddress(relative: string): string {
  return '/api/home-files/' + relative.split('/').map(encodeURIComponent).join('/');
}

export const voting = {
  state: () => api.get<VotingState>('/api/voting'),
  /** The panel comes to front: the result labels are read afresh. */
  open: () => api.post<VotingState>('/api/voting/open'),
  saveSetup: (question: string | null, answers: (string | null)[]) =>
    api.put<Ok>('/api/voting/setup', { question, answers }),
  setVote: (template: string) => api.post<Ok>('/api/voting/set', { template }),
  resetAll: () => api.post<Ok>('/api/voting/reset-all'),
  resetResults: () => api.post<Ok>('/api/voting/reset-results'),
  showVoting: () => api.post<Ok>('/api/voting/show'),
  showVotingResults: () => api.post<Ok>('/api/voting/show-results'),
  pictures: () => api.get<{ folders: PictureFolder[] }>('/api/voting/pictures').then((r) => r.folders),
  changePicture: (picture: VotePicture['letter'], file: string) =>
    api.post<Ok>('/api/voting/picture', { picture, file }),

  options: () => api.get<VotingOptions>('/api/voting/options'),
  setVoteText: (text: string) => api.put<VotingOptions>('/api/voting/options/vote-text', { text }),
  setPrizeSending: (enabled: boolean) => api.put<VotingOptions>('/api/voting/options/prize-sending', { enabled }),

  draws: () => api.get<DrawsState>('/api/draws'),
  /** letter: the winning answer's radio button, null when none is chosen. */
  pickVoteWinner: (letter: Letter | null) => api.post<Ok>('/api/draws/vote', { letter }),
  pickPrizeWinner: () => api.post<Ok>('/api/draws/prize'),
  /** Without sure only checks the winner and the confirmation; with sure queues the SMS. */
  sendWinnerSms: (confirm: string, message: string, sure: boolean) =>
    api.post<Ok>('/api/draws/send', { confirm, message, sure }),
};
