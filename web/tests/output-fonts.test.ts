// Guests text emoji and every script: a message with an emoji, Arabic and
// Japanese reaches the output page through the shipped template, and every
// one of its characters is drawn from a real glyph of the template's font
// stack (the installed Noto fonts), none as the empty box of a missing one.
import { expect, test } from './fixtures/console';
import { homeWith, readyZebconf, writeIni, zebconfPath } from './helpers/home';
import { testPhoneSms } from './helpers/testphone';

// 😂 and 😘 have black outline glyphs in DejaVu Sans; ❤️ and 🍻 do not.
const text = 'Party 🎉😂😘❤️🍻 مرحبا بكم 日本語です';

test.use({
  consoleArgs: ['--demo'],
  // The test phone as modem, messages straight to the screen, the fastest rotation.
  prepareHome: homeWith((home) =>
    writeIni(zebconfPath(home), readyZebconf({ SETUP: { ComPort: 'virtual', AutoMSG: '1' } })),
  ),
});

test.setTimeout(60_000);

interface GlyphReport {
  /** What a character no font has looks like drawn in the stack: must not be blank. */
  missingGlyphInk: number;
  /** Characters drawn blank or exactly as the missing-glyph box. */
  boxes: string[];
  /** The emoji drawn without colour. */
  emojiInBlack: string[];
  fontFamily: string;
}

test('emoji, Arabic and Japanese on the output page are drawn from real glyphs, every emoji in colour', async ({
  browser,
  request,
  baseURL,
}, testInfo) => {
  const output = await browser.newPage({ baseURL, viewport: { width: 1280, height: 720 } });
  await output.goto('/output');
  await testPhoneSms(request, baseURL!, '+447700900555', text);
  const message = output.frameLocator('iframe.screen-frame.shown').getByText(text);
  await expect(message).toBeVisible({ timeout: 30_000 });

  // Each character drawn alone in the message's own font stack, beside a
  // character no font has (a private-use code point).
  const report: GlyphReport = await message.evaluate(async (element: HTMLElement) => {
    await document.fonts.ready;
    const fontFamily = getComputedStyle(element).fontFamily;
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 96;
    const context = canvas.getContext('2d', { willReadFrequently: true })!;
    const draw = (glyph: string): Uint8ClampedArray => {
      context.clearRect(0, 0, 96, 96);
      context.font = `64px ${fontFamily}`;
      context.textBaseline = 'middle';
      context.fillStyle = '#000';
      context.fillText(glyph, 8, 48);
      return context.getImageData(0, 0, 96, 96).data;
    };
    const ink = (pixels: Uint8ClampedArray) => pixels.filter((_, i) => i % 4 === 3 && pixels[i] > 0).length;
    const missing = draw('\u{10FFFD}');
    const missingGlyphInk = ink(missing);
    const same = (a: Uint8ClampedArray, b: Uint8ClampedArray) => a.every((v, i) => v === b[i]);
    const boxes: string[] = [];
    const emojiInBlack: string[] = [];
    const graphemes = [...new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(element.textContent!)];
    for (const { segment } of graphemes) {
      if (!segment.trim()) continue;
      const pixels = draw(segment);
      if (ink(pixels) === 0 || same(pixels, missing)) boxes.push(segment);
      if (/\p{Extended_Pictographic}/u.test(segment)) {
        let colour = false;
        for (let i = 0; i < pixels.length; i += 4) {
          const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
          if (Math.max(r, g, b) - Math.min(r, g, b) > 60) colour = true;
        }
        if (!colour) emojiInBlack.push(segment);
      }
    }
    return { missingGlyphInk, boxes, emojiInBlack, fontFamily };
  });

  const shot = await output.screenshot({ path: testInfo.outputPath('output-scripts.png') });
  await testInfo.attach('output page with emoji, Arabic and Japanese', { body: shot, contentType: 'image/png' });
  expect(report.fontFamily).toContain('Noto Color Emoji');
  expect(report.missingGlyphInk, 'a missing glyph draws a box, so the comparison can see one').toBeGreaterThan(0);
  expect(report.boxes).toEqual([]);
  expect(report.emojiInBlack, 'every emoji comes from the one colour font').toEqual([]);
  await output.close();
});
