// The scripted AT modem on a pseudo terminal (build/tests/zebscripted_modem)
// for a browser benchmark: its terminal is the port to give the console, and
// receive() hands it a guest's SMS as the network would (stored, and
// announced once the console asked for notices).
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { join } from 'node:path';

import { consoleBinary } from '../tests/fixtures/console';
import { exited } from '../tests/helpers/processes';

export interface ScriptedModem {
  /** The terminal, e.g. "/dev/pts/7": the console's ComPort. */
  device: string;
  /** Stores an SMS in "SM" and announces it; resolves once stored. */
  receive(number: string, text: string): Promise<void>;
  /** Resolves once the console has asked for new-message notices. */
  noticesAsked(limitMs: number): Promise<void>;
  stop(): Promise<void>;
}

export async function startScriptedModem(): Promise<ScriptedModem> {
  const program = join(consoleBinary(), '..', '..', 'tests', 'zebscripted_modem');
  const child = spawn(program, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout! });
  // Answers come in the order of the requests.
  const waiting: ((line: string) => void)[] = [];
  let started: (line: string) => void = () => {};
  const first = new Promise<string>((done) => (started = done));
  lines.on('line', (line) => {
    if (line.startsWith('device ')) started(line);
    else waiting.shift()?.(line);
  });
  const failed = new Promise<never>((_, fail) =>
    child.once('exit', (code) => fail(new Error(`${program} ended (code ${code})`))),
  );
  failed.catch(() => {});
  const ask = (line: string) => {
    const answer = new Promise<string>((done) => waiting.push(done));
    child.stdin!.write(`${line}\n`);
    return Promise.race([answer, failed]);
  };
  const device = (await Promise.race([first, failed])).slice('device '.length);
  return {
    device,
    async receive(number, text) {
      const answer = await ask(`${number}\t${text}`);
      if (answer !== 'stored') throw new Error(`the scripted modem answered: ${answer}`);
    },
    async noticesAsked(limitMs) {
      const deadline = Date.now() + limitMs;
      while ((await ask('notices?')) !== 'notices 1') {
        if (Date.now() > deadline) throw new Error(`the console asked for no notices within ${limitMs} ms`);
        await new Promise((next) => setTimeout(next, 100));
      }
    },
    async stop() {
      child.stdin!.end();
      await exited(child);
    },
  };
}
