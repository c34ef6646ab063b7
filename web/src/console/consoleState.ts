// The console window's own state that the engine's code sets from the
// console's answers and notices: the title line, whether the toolbar is
// enabled (it is not during the start-up pause) and whether the program has
// closed.
import { signal } from '@preact/signals';

export const titleLine = signal<{ text: string; visible: boolean }>({ text: '', visible: true });
export const toolbarEnabled = signal(true);
export const consoleClosed = signal(false);
