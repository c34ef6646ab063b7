import { useEffect, useState } from 'preact/hooks';

import { ApiError } from '../api/client';
import { pairing } from '../api/pairing';
import { texts } from './texts';

// Opened from the QR code: /pair#TOKEN. The token stays in the fragment, so
// it never reaches a log or a Referer; it is posted once and wiped from the
// address bar.
export function PairPage() {
  const [error, setError] = useState('');
  useEffect(() => {
    // Another code opened in this tab changes only the fragment: start afresh.
    const again = () => location.reload();
    window.addEventListener('hashchange', again);
    const token = location.hash.replace(/^#/, '');
    history.replaceState(null, '', '/pair');
    pairing.redeem(token).then(
      () => location.replace('/'),
      (failure) => setError(failure instanceof ApiError ? failure.message : String(failure)),
    );
    return () => window.removeEventListener('hashchange', again);
  }, []);
  return (
    <div class="modal login">
      <div class="modal-title">{texts.heading}</div>
      <div class="modal-body">
        {error ? (
          <>
            <p class="message message-error" role="alert">
              {error}
            </p>
            <p>
              <a href="/login">{texts.toLogin}</a>
            </p>
          </>
        ) : (
          <p class="message">{texts.pairing}</p>
        )}
      </div>
    </div>
  );
}
