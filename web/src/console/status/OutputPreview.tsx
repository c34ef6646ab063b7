import { isConsolePage } from '../../api/output';
import { useOutputState } from './useOutputState';
import { previewTexts as t } from './statusTexts';

// The preview's box, in CSS pixels; pages are laid out at their own size
// (or a common screen's) and shrunk into it.
const kBox = { width: 112, height: 63 };
const kUnknownSize = { width: 1280, height: 720 };

// What the big screen shows now, small, in the status line: the rendered
// page (silent), the splash picture before the first tick, black while the
// output is off or the show player has the screen. A click opens the screen.
export function OutputPreview() {
  const state = useOutputState();
  const s = state.value;
  if (!s) return null;
  const dark = s.output_on === false || (s.panel === 'bluff' && s.shown);
  const page = dark ? null : isConsolePage(s.url) ? s.url : !s.shown && !s.splash && isConsolePage(s.start) ? s.start : null;
  const splash = !dark && !s.shown && isConsolePage(s.splash) ? s.splash : null;
  const size = (page === s.url && s.size) || kUnknownSize;
  const scale = Math.min(kBox.width / size.width, kBox.height / size.height);
  return (
    <a class="output-preview" href="/output" target="_blank" rel="noopener" title={t.open} aria-label={t.label}>
      {page && (
        <iframe
          src={page}
          tabIndex={-1}
          aria-hidden="true"
          scrolling="no"
          allow="autoplay 'none'"
          style={{
            width: `${size.width}px`,
            height: `${size.height}px`,
            transform: `translate(${(kBox.width - size.width * scale) / 2}px, ${(kBox.height - size.height * scale) / 2}px) scale(${scale})`,
          }}
        />
      )}
      {!page && splash && <img src={splash} alt="" />}
    </a>
  );
}
