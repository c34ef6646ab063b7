// Copies the Flash player (Ruffle, from node_modules) into dist/ruffle, where
// the console serves it to rendered pages that hold a Flash movie. It is
// served from this PC only: no page loads it from the network.
import { cpSync, existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';

const source = fileURLToPath(new URL('node_modules/@ruffle-rs/ruffle', import.meta.url));
const target = fileURLToPath(new URL('dist/ruffle', import.meta.url));

export function ruffle(): Plugin {
  return {
    name: 'zeb-ruffle',
    apply: 'build',
    closeBundle() {
      if (!existsSync(source)) throw new Error('@ruffle-rs/ruffle is missing: run npm install in web/');
      cpSync(source, target, {
        recursive: true,
        filter: (file) => !file.endsWith('.map') && !file.endsWith('.md') && !file.endsWith('package.json'),
      });
    },
  };
}
