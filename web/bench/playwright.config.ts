// The browser benchmarks: the real console and Debian's chromium, as the
// browser tests run them, one benchmark at a time; they print figures and
// check nothing. Run: npx playwright test -c bench
import { defineConfig } from '@playwright/test';

import tests from '../playwright.config';

export default defineConfig({
  ...tests,
  testDir: '.',
  testMatch: '**/*.bench.ts',
  timeout: 600_000,
  fullyParallel: false,
  workers: 1,
  reporter: 'list',
  use: {
    ...tests.use,
    launchOptions: {
      ...tests.use?.launchOptions,
      // Each screen is a window of its own in view at a venue: no page here
      // counts as in the background, whose timers the browser would slow.
      args: [
        ...(tests.use?.launchOptions?.args ?? []),
        '--disable-background-timer-throttling',
        '--disable-renderer-backgrounding',
        '--disable-backgrounding-occluded-windows',
      ],
    },
  },
});
