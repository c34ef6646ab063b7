// Files of a console's data home for the browser tests: "zebconf.ini" and
// other INI files written before the console starts and read afterwards, and
// the database read and written with the sqlite3 program.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

export type Ini = Record<string, Record<string, string>>;

export function writeIni(path: string, ini: Ini): void {
  mkdirSync(dirname(path), { recursive: true });
  let text = '';
  for (const [section, keys] of Object.entries(ini)) {
    text += `[${section}]\r\n`;
    for (const [key, value] of Object.entries(keys)) text += `${key}=${value}\r\n`;
  }
  writeFileSync(path, text);
}

/** Sections and keys in file order; a missing file reads as empty. */
export function readIni(path: string): Ini {
  const ini: Ini = {};
  if (!existsSync(path)) return ini;
  let section: Record<string, string> | undefined;
  for (const raw of readFileSync(path, 'utf8').split(/\r?\n/)) {
    const line = raw.trim();
    if (!line || line.startsWith(';')) continue;
    const header = /^\[(.*)\]$/.exec(line);
    if (header) {
      section = ini[header[1]] ??= {};
    } else if (section) {
      const eq = line.indexOf('=');
      if (eq > 0) section[line.slice(0, eq).trim()] = line.slice(eq + 1).trim();
    }
  }
  return ini;
}

export const zebconfPath = (home: string) => join(home, 'Conf', 'zebconf.ini');
export const sessionsPath = (home: string) => join(home, 'Conf', 'sessions.ini');
export const databasePath = (home: string) => join(home, 'Data', 'zeb.db');

/** A "zebconf.ini" that starts through without questions; extra keys override. */
export function readyZebconf(extra: Ini = {}): Ini {
  const ini: Ini = {
    SETUP: { RunConf: '0', ATT: '1', AutoSession: '1', MSGInterval: '0', LastBackup: new Date().toLocaleDateString('en-GB') },
    STYLE: {
      MessageTemplate: '800x600\\Blue Whirl\\6 MSG.htm',
      QuickTemplate: '800x600\\Blue Circles\\1 MSG.htm',
    },
  };
  for (const [section, keys] of Object.entries(extra)) ini[section] = { ...(ini[section] ?? {}), ...keys };
  return ini;
}

/** Runs SQL on the home's database; the rows as text, one per line. */
export function sql(home: string, statement: string): string {
  return execFileSync('sqlite3', ['-cmd', '.timeout 5000', databasePath(home), statement], { encoding: 'utf8' }).trim();
}

type PrepareHome = (home: string) => void | Promise<void>;

/** For test.use({ prepareHome }): a function option goes through a fixture of its own. */
export function homeWith(prepare: PrepareHome) {
  return async ({}, use: (value: (home: string) => Promise<void>) => Promise<void>) =>
    use(async (home: string) => {
      await prepare(home);
    });
}
