// A guest's SMS to the output page in a real headless Chromium: auto
// authorisation on, display interval "0", with one and with three screens
// open on /output, on two modems:
//   - the test phone (the virtual modem, read at once), and
//   - the scripted AT modem on a pseudo terminal (build/tests/zebscripted_modem)
//     through gammu's AT driver, announcing each SMS with a new-message notice.
// For each SMS, the time from its arrival (the test phone's call, the
// modem's store) to the moment each screen shows the text (read the screen's
// own mark of the switch); prints the median and the 90th percentile of the
// slowest screen, how far apart the screens switched, and how many switches
// came late because their page finished loading after the console's show_at.
//
//   cd web && npx playwright test -c bench   (ZEB_LATENCY_SMS=N, default 20;
//   ZEB_LATENCY_DETAIL=1 prints each SMS: when each screen was asked, its
//   lead and page load, and when it switched)
import type { Browser, Page } from '@playwright/test';

import { test as consoleTest } from '../tests/fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from '../tests/helpers/home';
import { startScriptedModem, type ScriptedModem } from './scriptedModem';
import { testPhoneSms } from '../tests/helpers/testphone';

const count = Number(process.env.ZEB_LATENCY_SMS ?? 20);
// Apart: the display rotation shows one new message at a time.
const spacing = 1_600;
const settings = { AutoMSG: '1', MSGInterval: '0' };

const test = consoleTest.extend<{ scriptedModem: ScriptedModem }>({
  scriptedModem: async ({}, use) => {
    const modem = await startScriptedModem();
    try {
      await use(modem);
    } finally {
      await modem.stop();
    }
  },
});

async function openScreen(browser: Browser, baseURL: string): Promise<Page> {
  const context = await browser.newContext({ baseURL, viewport: { width: 800, height: 600 } });
  const screen = await context.newPage();
  await screen.goto('/output');
  return screen;
}

// A screen's switch to a page holding a text, by the page's own mark (times
// in Date.now() of this machine): when it switched, when its page had
// loaded, and when the console wanted it shown.
interface Switch {
  asked: number;
  at: number;
  loaded: number;
  due: number | null;
}

function whenShown(screen: Page, text: string): Promise<Switch> {
  return screen.evaluate(
    (wanted) =>
      new Promise<Switch>((resolve) => {
        const check = () => {
          const frame = document.querySelector<HTMLIFrameElement>('iframe.screen-frame.shown');
          const mark = performance
            .getEntriesByName('zeb-screen-shown')
            .reverse()
            .find((entry) => (entry as PerformanceMark).detail?.url === frame?.getAttribute('src')) as
            | PerformanceMark
            | undefined;
          if (mark && frame?.contentDocument?.body?.textContent?.includes(wanted)) {
            const origin = performance.timeOrigin;
            const { asked, loaded, due } = mark.detail as { asked: number; loaded: number; due: number | null };
            resolve({ asked: origin + asked, at: origin + mark.startTime, loaded: origin + loaded, due: due === null ? null : origin + due });
          } else {
            setTimeout(check, 5);
          }
        };
        check();
      }),
    text,
  );
}

function describe(s: Switch, sent: number): string {
  const ms = (t: number) => Math.round(t);
  const lead = s.due === null ? 'none' : `${ms(s.due - s.asked)}`;
  return `asked +${ms(s.asked - sent)} lead ${lead} load ${ms(s.loaded - s.asked)} shown +${ms(s.at - sent)}`;
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return Math.round(sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] ?? 0);
}

// Sends count SMS one by one through arrive (which resolves once the SMS
// has arrived) and prints the figures.
async function measure(label: string, pages: Page[], arrive: (number: string, text: string) => Promise<void>) {
  // The first output tick puts the message template on every screen.
  await Promise.all(pages.map((screen) => screen.locator('iframe.screen-frame.shown[src*="/render/"]').waitFor()));
  const latest: number[] = [];
  const apart: number[] = [];
  let late = 0;
  for (let i = 0; i < count; ++i) {
    const text = `Latency check ${i} from table ${i % 20}`;
    const shown = Promise.all(pages.map((screen) => whenShown(screen, text)));
    const sent = Date.now();
    await arrive(`+4477100${String(i).padStart(5, '0')}`, text);
    const switches = await shown;
    const times = switches.map((s) => s.at);
    latest.push(Math.max(...times) - sent);
    apart.push(Math.max(...times) - Math.min(...times));
    if (process.env.ZEB_LATENCY_DETAIL) console.log(switches.map((s) => describe(s, sent)).join(' | '));
    late += switches.filter((s) => s.due !== null && s.loaded > s.due).length;
    // Spread over a second besides, so the SMS meet the rotation's
    // one-second beat at every point of it rather than always at one.
    await new Promise((done) => setTimeout(done, spacing + Math.round(((i * 0.618034) % 1) * 1000)));
  }
  console.log(
    `${label} -> ${pages.length} screen(s), ${count} SMS: median ${percentile(latest, 0.5)} ms, ` +
      `p90 ${percentile(latest, 0.9)} ms; screens apart: median ${percentile(apart, 0.5)} ms, ` +
      `at most ${Math.round(Math.max(...apart))} ms; loaded after show_at: ${late} of ${count * pages.length}`,
  );
}

test.describe('test phone', () => {
  test.use({
    consoleArgs: ['--demo'],
    prepareHome: homeWith((home) =>
      writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', ...settings } })),
    ),
  });

  for (const screens of [1, 3]) {
    test(`test phone to ${screens} screen(s)`, async ({ browser, request, baseURL }) => {
      const pages = await Promise.all(Array.from({ length: screens }, () => openScreen(browser, baseURL!)));
      await measure('test phone', pages, (number, text) => testPhoneSms(request, baseURL!, number, text));
    });
  }
});

test.describe('AT modem with notices', () => {
  test.use({
    consoleArgs: ['--demo'],
    prepareHome: async ({ scriptedModem }, use) =>
      use(async (home: string) =>
        writeIni(
          zebconfPath(home),
          readyZebconf({
            SETUP: {
              ComPort: scriptedModem.device,
              BandRate: '115200',
              DataBits: '8',
              Parity: 'None',
              StopBits: '1',
              ...settings,
            },
          }),
        ),
      ),
  });

  for (const screens of [1, 3]) {
    test(`AT modem with notices to ${screens} screen(s)`, async ({ browser, baseURL, scriptedModem }) => {
      const pages = await Promise.all(Array.from({ length: screens }, () => openScreen(browser, baseURL!)));
      // The console asks for notices once it holds the connection (its first poll).
      await scriptedModem.noticesAsked(60_000);
      await measure('AT modem, notices', pages, (number, text) => scriptedModem.receive(number, text));
    });
  }
});
