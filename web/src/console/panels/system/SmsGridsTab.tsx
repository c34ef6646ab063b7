import type { ComponentChildren } from 'preact';
import { useEffect } from 'preact/hooks';

import { gsm, type SmsRow } from '../../../api/gsm';
import { confirm, showMessage } from '../../dialogs/dialogs';
import { followSerial, reloadSerial, smsGrids } from './serialStore';
import { serialTexts as texts } from './serialTexts';
import './serial.css';

// The "SMS Queue" tab: SendMsgGrid, the SMS waiting to be sent (the oldest
// goes next), SMSSentGrid, the SMS the modem took this session, and the SMS
// that did not go, with the reason and their tries; the console tries those
// again by itself until an hour has gone by, and the operator may retry or
// remove one at once.
export function SmsGridsTab() {
  useEffect(() => followSerial(), []);
  const grids = smsGrids.value;
  return (
    <div class="sms-grids">
      <SmsGrid label={texts.queueGrid} header={grids.header} rows={grids.queue} />
      <SmsGrid label={texts.sentGrid} header={grids.header} rows={grids.sent} />
      <SmsGrid label={texts.failedGrid} header={grids.header} rows={grids.failed} extra={notSentColumns} />
    </div>
  );
}

// A column beyond the number and the text; a header without a caption is
// named for screen readers only.
interface ExtraColumn {
  header: string;
  captioned: boolean;
  cell: (row: SmsRow) => ComponentChildren;
  className?: string;
}

function SmsGrid(props: { label: string; header: [string, string]; rows: SmsRow[]; extra?: ExtraColumn[] }) {
  const extra = props.extra ?? [];
  return (
    <section aria-label={props.label}>
      <h3>{props.label}</h3>
      <div class="grid-box">
        <table class="grid" aria-label={props.label}>
          <thead>
            <tr>
              <th>{props.header[0]}</th>
              <th>{props.header[1]}</th>
              {extra.map((column) => (
                <th key={column.header} aria-label={column.captioned ? undefined : column.header}>
                  {column.captioned ? column.header : null}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {props.rows.map((row, index) => (
              <tr key={row.id ?? index}>
                <td>{row.number}</td>
                <td>{row.text}</td>
                {extra.map((column) => (
                  <td key={column.header} class={column.className}>
                    {column.cell(row)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

async function act(action: () => Promise<unknown>): Promise<void> {
  try {
    await action();
  } catch (error) {
    await showMessage(error instanceof Error ? error.message : String(error), 'error');
  }
  await reloadSerial();
}

async function removeRow(id: number): Promise<void> {
  if (!(await confirm(texts.confirmRemove))) return;
  await act(() => gsm.removeSms(id));
}

// "hh:nn:ss" of the next try, or why there is none.
function nextTry(row: SmsRow): string {
  if (row.given_up) return texts.givenUp;
  return row.next_try ? row.next_try.slice(11, 19) : '';
}

function RowActions(props: { row: SmsRow }) {
  const id = props.row.id;
  if (id === undefined) return null;
  return (
    <>
      <button type="button" onClick={() => void act(() => gsm.retrySms(id))}>
        {texts.retry}
      </button>
      <button type="button" onClick={() => void removeRow(id)}>
        {texts.remove}
      </button>
    </>
  );
}

const notSentColumns: ExtraColumn[] = [
  { header: texts.errorHeader, captioned: true, cell: (row) => row.error, className: 'error' },
  { header: texts.triesHeader, captioned: true, cell: (row) => row.tries ?? '' },
  { header: texts.nextTryHeader, captioned: true, cell: nextTry },
  { header: 'Actions', captioned: false, cell: (row) => <RowActions row={row} /> },
];
