import { useEffect, useRef } from 'preact/hooks';

import { texts as all } from './texts';

const texts = all.about;

// The about window: borderless, the logo and a closing image.
export function AboutWindow(props: { version: string; onClose: () => void }) {
  const closer = useRef<HTMLButtonElement>(null);
  useEffect(() => closer.current?.focus(), []);
  return (
    <div class="modal-backdrop" onKeyDown={(event) => event.key === 'Escape' && props.onClose()}>
      <div class="about-window" role="dialog" aria-modal="true" aria-label={texts.title}>
        <button ref={closer} type="button" class="about-close" aria-label={texts.close} onClick={props.onClose}>
          <svg viewBox="0 0 24 24" width="24" height="24" aria-hidden="true">
            <circle cx="12" cy="12" r="11" fill="#e5534b" />
            <path d="M7 7l10 10M17 7L7 17" stroke="#fff" stroke-width="2.5" stroke-linecap="round" />
          </svg>
        </button>
        <div class="about-logo" aria-hidden="true">
          ZEB<span>Variro</span>
        </div>
        <p class="about-product">{texts.product}</p>
        <p class="about-tagline">{texts.tagline}</p>
        <p class="about-version">{props.version}</p>
      </div>
    </div>
  );
}
