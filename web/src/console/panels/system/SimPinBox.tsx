import { useSignal } from '@preact/signals';

import { gsm } from '../../../api/gsm';
import { useModemState } from '../../status/modemState';
import { runAction } from '../../dialogs/runAction';
import { simPinTexts as texts } from './simPinTexts';

// The SIM's PIN on the GSM Modem tab: while the SIM asks for it, a button
// opens the PIN field; the SIM's refusal is said plainly, and a kept PIN
// can be forgotten. The PIN typed is sent once and never shown back.
export function SimPinBox() {
  const modem = useModemState();
  const open = useSignal(false);
  const typed = useSignal('');
  const keep = useSignal(false);

  const state = modem.value;
  if (!state) return null;
  const pin = state.pin;
  if (!pin.asked && !pin.kept && !pin.pending) return null;

  const enter = () =>
    void runAction(async () => {
      const pinTyped = typed.value;
      typed.value = '';
      modem.value = await gsm.enterPin(pinTyped, keep.value);
      open.value = false;
    });
  const forget = () => void runAction(async () => (modem.value = await gsm.forgetPin()));

  return (
    <section class="serial-group sim-pin" aria-label={texts.group}>
      <h3>{texts.group}</h3>
      {pin.pending && <p role="status">{texts.trying}</p>}
      {pin.refused && (
        <p role="alert" class="sim-pin-refused">
          {texts.refused} {texts.lockWarning(pin.refused_count)}
        </p>
      )}
      {pin.asked && !pin.pending && !open.value && (
        <>
          <p>{texts.asks}</p>
          <button type="button" onClick={() => (open.value = true)}>
            {texts.open}
          </button>
        </>
      )}
      {pin.asked && open.value && (
        <form
          onSubmit={(event) => {
            event.preventDefault();
            enter();
          }}
        >
          <label class="field">
            <span>{texts.field}</span>
            <input
              type="password"
              inputMode="numeric"
              autoComplete="off"
              maxLength={8}
              value={typed.value}
              onInput={(event) => (typed.value = event.currentTarget.value)}
            />
          </label>
          <label class="check">
            <input type="checkbox" checked={keep.value} onChange={(event) => (keep.value = event.currentTarget.checked)} />
            {texts.keep}
          </label>
          <div class="buttons start">
            <button type="submit" disabled={!typed.value}>
              {texts.enter}
            </button>
            <button type="button" onClick={() => ((open.value = false), (typed.value = ''))}>
              {texts.cancel}
            </button>
          </div>
        </form>
      )}
      {pin.kept && (
        <p>
          {texts.kept}{' '}
          <button type="button" onClick={forget}>
            {texts.forget}
          </button>
        </p>
      )}
    </section>
  );
}
