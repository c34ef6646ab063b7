// The console window's own state that the engine's code sets from the
// console's answers and notices: the title line, whether the toolbar is
// enabled (it is not during the start-up pause) and whether the program has
// closed.
import { signal } from '@preact/signals';

export const titleLine = signal<{ text: string; visible: boolean }>({ text: '', visible: true });
// Disabled until the console's state says otherwise: a click before that
// would reach a button the console's answer then disables, and be lost.
export const toolbarEnabled = signal(false);
export const consoleClosed = signal(false);
