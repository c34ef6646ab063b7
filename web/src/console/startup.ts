// What the console page does once when it opens, before the operator works:
// the engine's start-up (progress, session selection, terms) belongs here.
export async function runStartup(): Promise<void> {}
