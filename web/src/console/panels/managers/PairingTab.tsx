import { useEffect, useState } from 'preact/hooks';

import { ApiError } from '../../../api/client';
import { pairing, type PairedDevice, type PairingLink } from '../../../api/pairing';
import { pairingTexts as texts } from './pairingTexts';
import './pairing.css';

// The QR code drawn as one SVG path of its dark modules, with a quiet zone.
function QrCode({ rows, label }: { rows: string[]; label: string }) {
  const size = rows.length + 8;
  let path = '';
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; x++) if (row[x] === '1') path += `M${x + 4} ${y + 4}h1v1h-1z`;
  });
  return (
    <svg class="pairing-qr" viewBox={`0 0 ${size} ${size}`} role="img" aria-label={label} shape-rendering="crispEdges">
      <rect width={size} height={size} fill="#fff" />
      <path d={path} fill="#000" />
    </svg>
  );
}

export function PairingTab() {
  const [link, setLink] = useState<PairingLink | null>(null);
  const [expired, setExpired] = useState(false);
  const [devices, setDevices] = useState<PairedDevice[]>([]);
  const [error, setError] = useState('');

  const fail = (failure: unknown) => setError(failure instanceof ApiError ? failure.message : String(failure));
  const refresh = () => pairing.devices().then(setDevices, fail);
  useEffect(() => {
    refresh();
  }, []);
  useEffect(() => {
    if (!link) return undefined;
    // The page's own timers: the code's lifetime is the console's to enforce;
    // while it is shown the list follows, so the new device appears.
    const timer = setTimeout(() => setExpired(true), link.valid_seconds * 1000);
    const follow = setInterval(refresh, 2000);
    return () => {
      clearTimeout(timer);
      clearInterval(follow);
    };
  }, [link]);

  const show = async () => {
    setError('');
    try {
      setLink(await pairing.newLink());
      setExpired(false);
    } catch (failure) {
      fail(failure);
    }
  };

  return (
    <div class="pairing-tab">
      <p>{texts.intro}</p>
      <button type="button" onClick={show}>
        {texts.newLink}
      </button>
      {error && (
        <p class="message message-error" role="alert">
          {error}
        </p>
      )}
      {link && (
        <div class="pairing-link">
          {expired ? <p class="message">{texts.expired}</p> : <QrCode rows={link.qr} label={link.url} />}
          {!expired && <p>{texts.validFor(link.valid_seconds)}</p>}
          <p class="pairing-fingerprint">
            {texts.fingerprint}: <code>{link.fingerprint}</code>
          </p>
          {link.certificate && (
            <p>
              <a href={link.certificate} download>
                {texts.certificate}
              </a>{' '}
              {texts.certificateHelp}
            </p>
          )}
        </div>
      )}
      <h3>{texts.devices}</h3>
      {devices.length === 0 ? (
        <p class="pairing-none">{texts.none}</p>
      ) : (
        <table class="pairing-devices">
          <tbody>
            {devices.map((device) => (
              <tr key={device.id}>
                <td>{device.name}</td>
                <td>{device.address}</td>
                <td>
                  {texts.pairedAt} {new Date(device.paired_at).toLocaleTimeString()}
                </td>
                <td>
                  {texts.seen} {texts.secondsAgo(device.seen_seconds_ago)}
                </td>
                <td>
                  <button type="button" onClick={() => pairing.revoke(device.id).then(setDevices, fail)}>
                    {texts.revoke}
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}
