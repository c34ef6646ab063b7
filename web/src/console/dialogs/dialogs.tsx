// The console's dialogs as promises: a component (or the engine's code) calls
// showMessage(text), confirm(text) or askPassword(...) and awaits the answer;
// DialogHost draws what is open, newest in front. Further dialogs (session
// selection, terms, about) open through openDialog with their own component.

import { signal } from '@preact/signals';
import type { ComponentChildren } from 'preact';

import { Confirm } from './Confirm';
import { MessageBox, type MessageKind } from './MessageBox';
import { PasswordPrompt } from './PasswordPrompt';

export interface OpenDialog {
  id: number;
  content: ComponentChildren;
}

/** What is open now, oldest first. Read by DialogHost. */
export const openDialogs = signal<OpenDialog[]>([]);
let nextId = 1;

/**
 * Opens a dialog drawn by render; the promise settles with the value the
 * dialog passes to close, and the dialog goes away.
 */
export function openDialog<Result>(render: (close: (result: Result) => void) => ComponentChildren): Promise<Result> {
  return new Promise<Result>((resolve) => {
    const id = nextId++;
    const close = (result: Result) => {
      openDialogs.value = openDialogs.value.filter((dialog) => dialog.id !== id);
      resolve(result);
    };
    openDialogs.value = [...openDialogs.value, { id, content: render(close) }];
  });
}

/** A message box with "OK". */
export function showMessage(text: string, kind: MessageKind = 'information'): Promise<void> {
  return openDialog<void>((close) => <MessageBox text={text} kind={kind} onOk={() => close()} />);
}

/** A Yes/No question; true for Yes. */
export function confirm(text: string): Promise<boolean> {
  return openDialog<boolean>((close) => <Confirm text={text} onAnswer={close} />);
}

/**
 * The "Enter Password" box. check decides on each OK: a refused password
 * shows "Incorrect Password", clears the field and keeps the box open.
 * Resolves true once check accepts, false on Cancel. hint (a demo home's
 * passwords) is shown above the field.
 */
export function askPassword(check: (password: string) => Promise<boolean>, hint?: string): Promise<boolean> {
  return openDialog<boolean>((close) => (
    <PasswordPrompt check={check} hint={hint} onAccepted={() => close(true)} onCancel={() => close(false)} />
  ));
}

/** Calls in progress that show the busy indicator. */
export const busyCount = signal(0);

/** Shows the busy indicator until work settles; returns work's result. */
export async function withBusy<T>(work: Promise<T>): Promise<T> {
  busyCount.value++;
  try {
    return await work;
  } finally {
    busyCount.value--;
  }
}
