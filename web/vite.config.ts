import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

import { ruffle } from './ruffle-plugin';

const here = (file: string) => fileURLToPath(new URL(file, import.meta.url));

// The console, the output screen (served at /output), the login page
// (served at /login when the console listens beyond this PC), and the pages
// of the three small tools (each served at "/" by its own program).
export default defineConfig({
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  // The Flash player for templates and quick images, into dist/ruffle.
  plugins: [ruffle()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    rollupOptions: {
      input: {
        index: here('index.html'),
        output: here('output.html'),
        login: here('login.html'),
        bulksender: here('bulksender.html'),
        gsmtester: here('gsmtester.html'),
        updatemanager: here('updatemanager.html'),
        // The output screen's service worker, at a fixed address (/output-sw.js).
        'output-sw': here('src/output/worker/screenServiceWorker.ts'),
      },
      output: {
        entryFileNames: (chunk) => (chunk.name === 'output-sw' ? 'output-sw.js' : 'assets/[name]-[hash].js'),
      },
    },
  },
  // `npm run dev` serves the pages and passes API calls to a running console.
  server: {
    proxy: { '/api': process.env.ZEB_CONSOLE_URL ?? 'http://127.0.0.1:8080' },
  },
});
