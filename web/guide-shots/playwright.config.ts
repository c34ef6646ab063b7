// Takes the user guide's screenshots from a demo console into
// public/guide/ (`npm run guide:shots`); not part of the test run.
import { defineConfig } from '@playwright/test';

import base from '../playwright.config';

export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: '*.shots.ts',
  reporter: 'list',
  outputDir: '../test-results/guide-shots',
  fullyParallel: false,
  timeout: 90_000,
});
