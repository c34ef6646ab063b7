import { useEffect, useState } from 'preact/hooks';

import type { MonitorPicker, OptionName } from '../../../api/system';
import { confirm } from '../../dialogs/dialogs';
import { optionTexts as t } from './optionTexts';
import { loadSetupOptions, setOption, setupOptions } from './optionsStore';
import './options.css';
import { pickFile, pickFolder } from './PathPicker';

function folderOf(path: string): string {
  const at = path.lastIndexOf('/');
  return at > 0 ? path.slice(0, at) : '';
}

function Check(props: { name: OptionName; label: string; checked: boolean; disabled?: boolean; onChange?: (on: boolean) => void }) {
  return (
    <label class="option">
      <input
        type="checkbox"
        name={props.name}
        checked={props.checked}
        disabled={props.disabled}
        onChange={(event) => {
          // The box shows the choice at once; the console's answer (or a
          // refusal, which reads the options again) then decides.
          const wanted = event.currentTarget.checked;
          if (props.onChange) props.onChange(wanted);
          else void setOption(props.name, wanted);
        }}
      />
      {props.label}
    </label>
  );
}

// A text field stored when it changes (on leaving it, or Enter).
function TextOption(props: { name: OptionName; label: string; value: string; hint?: string }) {
  const [text, setText] = useState(props.value);
  useEffect(() => setText(props.value), [props.value]);
  const store = () => {
    if (text !== props.value) void setOption(props.name, text);
  };
  return (
    <label class="field">
      <span>{props.label}</span>
      <input
        type="text"
        name={props.name}
        value={text}
        title={props.hint}
        onInput={(event) => setText(event.currentTarget.value)}
        onBlur={store}
        onKeyDown={(event) => event.key === 'Enter' && store()}
      />
      {props.hint && <small class="hint">{props.hint}</small>}
    </label>
  );
}

function MonitorOption(props: { name: OptionName; label: string; picker: MonitorPicker; disabled?: boolean }) {
  const { picker } = props;
  return (
    <label class="field">
      <span>{props.label}</span>
      <select
        name={props.name}
        disabled={props.disabled || !picker.known}
        value={picker.position === null ? '' : String(picker.position)}
        onChange={(event) => {
          const value = event.currentTarget.value;
          if (value !== '') void setOption(props.name, Number(value));
        }}
      >
        {picker.position === null && <option value="">{picker.known ? '' : String(picker.stored + 1)}</option>}
        {picker.items.map((item, position) => (
          <option key={item} value={position}>
            {item}
          </option>
        ))}
      </select>
      {!picker.known && <small class="hint">{t.monitorsUnknown}</small>}
    </label>
  );
}

function PathOption(props: { name: OptionName; label: string; value: string; disabled?: boolean; pick: () => Promise<string | null> }) {
  return (
    <div class="field path-option">
      <span>{props.label}</span>
      <input type="text" name={props.name} value={props.value} readOnly aria-label={props.label} />
      <button
        type="button"
        aria-label={`${props.label} ${t.browse}`}
        disabled={props.disabled}
        onClick={async () => {
          const chosen = await props.pick();
          if (chosen !== null && chosen !== props.value) await setOption(props.name, chosen);
        }}
      >
        {t.browse}
      </button>
    </div>
  );
}

// The option controls that only store a setting: each change is stored at
// once and takes effect at once (or says that a restart is needed).
export function OptionControls() {
  useEffect(() => void loadSetupOptions(), []);
  const o = setupOptions.value;
  if (!o) return null;
  const outputOff = !o.EnableOutput;

  // Switching on asks first; switching off does not.
  const autoMessages = async (wanted: boolean) => {
    if (wanted && !(await confirm(t.autoMessagesQuestion))) {
      await setOption('AutoMSG', false);
      return;
    }
    await setOption('AutoMSG', wanted);
  };

  return (
    <div class="option-controls">
      <fieldset>
        <TextOption name="MessageText" label={t.messageText} value={o.MessageText} />
        <TextOption name="SystemName" label={t.systemName} value={o.SystemName} hint={t.systemNameHint} />
        <Check name="AutoSession" label={t.autoSession} checked={o.AutoSession} />
        <Check name="AutoVideo" label={t.autoVideo} checked={o.AutoVideo} />
        <Check name="AutoMSG" label={t.autoMessages} checked={o.AutoMSG} onChange={(on) => void autoMessages(on)} />
        <Check name="ShowPicMsg" label={t.showPicMsg} checked={o.ShowPicMsg} />
        <Check name="PopulateBlankMsg" label={t.populateBlank} checked={o.PopulateBlankMsg} />
      </fieldset>
      <fieldset>
        <MonitorOption name="ControlPanelMonitor" label={t.controlPanelMonitor} picker={o.ControlPanelMonitor} />
        <MonitorOption name="OutPutMonitor" label={t.outputMonitor} picker={o.OutPutMonitor} disabled={outputOff} />
        <Check name="EnableOutput" label={t.enableOutput} checked={o.EnableOutput} />
        <PathOption name="XMLPath" label={t.xmlPath} value={o.XMLPath} pick={() => pickFolder(o.XMLPath)} />
        <Check name="BluffEnabled" label={t.enableBluff} checked={o.BluffEnabled} disabled={outputOff} />
        <PathOption
          name="BluffTitlerPath"
          label={t.bluffPath}
          value={o.BluffTitlerPath}
          disabled={outputOff}
          pick={() => pickFile(folderOf(o.BluffTitlerPath))}
        />
      </fieldset>
      <fieldset>
        <Check name="ManagerDBAccess" label={t.managerDatabase} checked={o.ManagerDBAccess} />
        <Check name="ManagerSlideShowAccess" label={t.managerSlideShow} checked={o.ManagerSlideShowAccess} />
      </fieldset>
    </div>
  );
}
