import { useEffect } from 'preact/hooks';

import type { SmsRow } from '../../../api/gsm';
import { followSerial, smsGrids } from './serialStore';
import { serialTexts as texts } from './serialTexts';
import './serial.css';

// The "SMS Queue" tab: SendMsgGrid, the SMS waiting to be sent (the newest
// goes next), SMSSentGrid, the SMS the modem took this session, and the SMS
// that did not go, with the reason.
export function SmsGridsTab() {
  useEffect(() => followSerial(), []);
  const grids = smsGrids.value;
  return (
    <div class="sms-grids">
      <SmsGrid label={texts.queueGrid} header={grids.header} rows={grids.queue} />
      <SmsGrid label={texts.sentGrid} header={grids.header} rows={grids.sent} />
      <SmsGrid label={texts.failedGrid} header={grids.header} rows={grids.failed} withError />
    </div>
  );
}

function SmsGrid(props: { label: string; header: [string, string]; rows: SmsRow[]; withError?: boolean }) {
  return (
    <section aria-label={props.label}>
      <h3>{props.label}</h3>
      <div class="grid-box">
        <table class="grid" aria-label={props.label}>
          <thead>
            <tr>
              <th>{props.header[0]}</th>
              <th>{props.header[1]}</th>
              {props.withError && <th>{texts.errorHeader}</th>}
            </tr>
          </thead>
          <tbody>
            {props.rows.map((row, index) => (
              <tr key={index}>
                <td>{row.number}</td>
                <td>{row.text}</td>
                {props.withError && <td class="error">{row.error}</td>}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
