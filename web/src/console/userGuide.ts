// F1 anywhere in the console opens the user guide in a new tab: the PDF of
// the data home, served by the console (docs/api.md, GET /userguide.pdf).
import { useEffect } from 'preact/hooks';

export const userGuideUrl = '/userguide.pdf';

export function useF1Help(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'F1' || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      // The browser's own help would open otherwise.
      event.preventDefault();
      window.open(userGuideUrl, '_blank', 'noopener');
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}
