// The commands of the toolbar and the File menu that are not panel switches,
// by caption ("Show Messages", "Show Voting", "Exit", ...). The subsystem
// that owns a command registers it, with the state that greys it out where
// there is one; a button or menu entry without a command is disabled.
import { signal, type ReadonlySignal } from '@preact/signals';

import { exitProgram } from '../api/client';
import { consoleClosed } from './consoleState';
import { engineState } from './core/engineState';
import { confirm, showMessage } from './dialogs/dialogs';
import { counts } from './stores/moderationStore';
import { texts } from './texts';

export type Action = () => void | Promise<void>;

interface Command {
  action: Action;
  enabled?: ReadonlySignal<boolean>;
  /** The button's caption when it changes with the state ("Show video" / "Hide video"). */
  label?: ReadonlySignal<string>;
}

const registered = signal<ReadonlyMap<string, Command>>(new Map());

export function registerAction(
  caption: string,
  action: Action,
  enabled?: ReadonlySignal<boolean>,
  label?: ReadonlySignal<string>,
): void {
  const next = new Map(registered.value);
  next.set(caption, { action, enabled, label });
  registered.value = next;
}

/** The command of that caption; undefined when there is none or it is greyed out. */
export function actionFor(caption: string): Action | undefined {
  const command = registered.value.get(caption);
  if (!command || (command.enabled && !command.enabled.value)) return undefined;
  return command.action;
}

/** The caption a button of that command shows now. */
export function labelFor(caption: string): string {
  return registered.value.get(caption)?.label?.value ?? caption;
}

/** Runs a command; a failure is shown in a message box. */
export async function perform(action: Action): Promise<void> {
  try {
    await action();
  } catch (error) {
    await showMessage(error instanceof Error ? error.message : String(error), 'error');
  }
}

// "Exit": the console saves what is pending and closes. While the output is
// on, while messages wait, or in install mode (the PC switches off), it asks
// first, saying what becomes of the screens and of the waiting messages.
registerAction(texts.menu.exit, async () => {
  const state = engineState.value;
  const installMode = state?.panels.install_mode ?? false;
  const awaiting = counts.value?.awaiting ?? 0;
  const stack = counts.value?.stack ?? 0;
  const waiting = awaiting + stack > 0 ? texts.exitWaiting(awaiting, stack) : '';
  const question = installMode
    ? texts.exitQuestionInstallMode
    : state?.output_on
      ? texts.exitQuestion
      : waiting && texts.exitQuestion.slice(0, texts.exitQuestion.indexOf('?') + 1);
  if (question && !(await confirm(waiting ? `${question} ${waiting}` : question))) return;
  await exitProgram();
  consoleClosed.value = true;
});
