// A guest's SMS from the test phone to the output page in a real headless
// Chromium: auto authorisation on, display interval "0", the virtual modem,
// with one and with three screens open on /output. For each SMS, the time
// from the test phone's call to the moment each screen shows the text (read
// the screen's own mark of the switch); prints the median and the 90th percentile of
// the slowest screen, and how far apart the screens switched.
//
//   cd web && npx playwright test -c bench   (ZEB_LATENCY_SMS=N, default 20)
import type { Browser, Page } from '@playwright/test';

import { test } from '../tests/fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from '../tests/helpers/home';
import { testPhoneSms } from '../tests/helpers/testphone';

const count = Number(process.env.ZEB_LATENCY_SMS ?? 20);
// Apart: the display rotation shows one new message at a time.
const spacing = 1_600;

test.use({
  consoleArgs: ['--demo'],
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', AutoMSG: '1', MSGInterval: '0' } })),
  ),
});

async function openScreen(browser: Browser, baseURL: string): Promise<Page> {
  const context = await browser.newContext({ baseURL, viewport: { width: 800, height: 600 } });
  const screen = await context.newPage();
  await screen.goto('/output');
  return screen;
}

// When (Date.now() of this machine) the screen switched to a page holding
// text: the page's own mark of the switch.
function whenShown(screen: Page, text: string): Promise<number> {
  return screen.evaluate(
    (wanted) =>
      new Promise<number>((resolve) => {
        const check = () => {
          const frame = document.querySelector<HTMLIFrameElement>('iframe.screen-frame.shown');
          const mark = performance
            .getEntriesByName('zeb-screen-shown')
            .reverse()
            .find((entry) => (entry as PerformanceMark).detail?.url === frame?.getAttribute('src'));
          if (mark && frame?.contentDocument?.body?.textContent?.includes(wanted))
            resolve(performance.timeOrigin + mark.startTime);
          else setTimeout(check, 5);
        };
        check();
      }),
    text,
  );
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0;
}

for (const screens of [1, 3]) {
  test(`test phone to ${screens} screen(s)`, async ({ browser, request, baseURL }) => {
    const pages = await Promise.all(Array.from({ length: screens }, () => openScreen(browser, baseURL!)));
    // The first output tick puts the message template on every screen.
    await Promise.all(pages.map((screen) => whenShown(screen, '')));
    await Promise.all(pages.map((screen) => screen.locator('iframe.screen-frame.shown[src*="/render/"]').waitFor()));
    const latest: number[] = [];
    const apart: number[] = [];
    for (let i = 0; i < count; ++i) {
      const text = `Latency check ${i} from table ${i % 20}`;
      const shown = Promise.all(pages.map((screen) => whenShown(screen, text)));
      const sent = Date.now();
      await testPhoneSms(request, baseURL!, `+4477100${String(i).padStart(5, '0')}`, text);
      const times = await shown;
      latest.push(Math.max(...times) - sent);
      apart.push(Math.max(...times) - Math.min(...times));
      await new Promise((done) => setTimeout(done, spacing));
    }
    console.log(
      `test phone -> ${screens} screen(s), ${count} SMS: median ${percentile(latest, 0.5)} ms, ` +
        `p90 ${percentile(latest, 0.9)} ms; screens apart at most ${Math.max(...apart)} ms`,
    );
  });
}
