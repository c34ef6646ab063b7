import { useSignal } from '@preact/signals';
import type { ComponentChildren } from 'preact';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import {
  addTemplate,
  loadTemplate,
  removeTemplate,
  setQuickTemplate,
  setTemplate,
  templateFiles,
  templates,
  type TemplateType,
  type Templates,
} from '../../../api/output';
import { confirm, openDialog } from '../../dialogs/dialogs';
import { Modal } from '../../dialogs/Modal';
import { runAction } from '../../dialogs/runAction';
import './templateManager.css';
import { templateManagerTexts as texts } from './templateManagerTexts';

// The Load ("..") dialog: the template files of the templates folder.
function TemplateFileDialog(props: { files: string[]; onClose: (file: string | null) => void }) {
  return (
    <Modal title={texts.loadTitle}>
      {props.files.length === 0 ? (
        <p class="message">{texts.noFiles}</p>
      ) : (
        <ul class="file-list" aria-label={texts.loadTitle}>
          {props.files.map((file) => (
            <li key={file}>
              <button type="button" class="file-choice" onClick={() => props.onClose(file)}>
                {file}
              </button>
            </li>
          ))}
        </ul>
      )}
      <div class="buttons" onKeyDown={(event) => event.key === 'Escape' && props.onClose(null)}>
        <button type="button" onClick={() => props.onClose(null)}>
          {texts.cancel}
        </button>
      </div>
    </Modal>
  );
}

function Picker(props: { label: string; items: string[]; value: string; onChange: (value: string) => void }) {
  return (
    <label class="field">
      <span>{props.label}</span>
      <select aria-label={props.label} value={props.value} onChange={(e) => props.onChange(e.currentTarget.value)}>
        <option value="">{texts.select}</option>
        {props.items.map((item) => (
          <option key={item} value={item}>
            {item}
          </option>
        ))}
      </select>
    </label>
  );
}

// The "Template Manager" tab of the System Setup panel: the default message
// and quick templates, registering template files and removing
// registrations ("Templates.ini"). The video template box below them belongs
// to the video feature: the panel that hosts the tab hands it in.
export function TemplateManagerTab(props: { videoBox: (templates: string[]) => ComponentChildren }) {
  const state = useSignal<Templates | null>(null);
  const message = useSignal('');
  const quick = useSignal('');
  const remove = useSignal('');
  const file = useSignal('');
  const description = useSignal('');
  const type = useSignal<TemplateType | ''>('');

  const reload = () =>
    templates().then(
      (t) => {
        state.value = t;
        // The pickers show what is set now, as the operator left it.
        message.value = t.message_template_description;
        quick.value = t.quick_template_description;
      },
      () => {},
    );
  useEffect(() => {
    void reload();
    const stop = subscribe('templates', () => void reload());
    const stopConnect = onConnect(() => void reload());
    return () => {
      stop();
      stopConnect();
    };
  }, []);

  const lists = state.value?.lists;
  const pickFile = async () => {
    let files: string[] = [];
    if (!(await runAction(async () => (files = (await templateFiles()).files)))) return;
    const chosen = await openDialog<string | null>((close) => <TemplateFileDialog files={files} onClose={close} />);
    if (!chosen) return;
    await runAction(async () => {
      const loaded = await loadTemplate(chosen);
      file.value = loaded.file;
      description.value = loaded.description;
    });
  };
  const add = async () => {
    if (await runAction(() => addTemplate(file.value, description.value, type.value))) {
      file.value = '';
      description.value = '';
    }
  };
  const removeChosen = async () => {
    if (remove.value && !(await confirm(texts.confirmRemove))) return;
    if (await runAction(() => removeTemplate(remove.value))) remove.value = '';
  };

  return (
    <div class="template-manager">
      <fieldset class="box">
        <legend>{texts.defaultBox}</legend>
        <Picker label={texts.messageTemplate} items={lists?.MessageTemplateCombi ?? []} value={message.value}
          onChange={(v) => (message.value = v)} />
        <button type="button" onClick={() => void runAction(() => setTemplate(message.value))}>
          {texts.setTemplate}
        </button>
        <Picker label={texts.quickTemplate} items={lists?.QucickTemplateCombo ?? []} value={quick.value}
          onChange={(v) => (quick.value = v)} />
        <button type="button" onClick={() => void runAction(() => setQuickTemplate(quick.value))}>
          {texts.setQuickTemplate}
        </button>
      </fieldset>

      <fieldset class="box">
        <legend>{texts.addBox}</legend>
        <label class="field">
          <span>{texts.file}</span>
          <input name="TemplatePathEdit" value={file.value} onInput={(e) => (file.value = e.currentTarget.value)} />
          <button type="button" aria-label={texts.loadTitle} onClick={() => void pickFile()}>
            {texts.load}
          </button>
        </label>
        <label class="field">
          <span>{texts.description}</span>
          <input name="TemplateDescriptionEdit" value={description.value}
            onInput={(e) => (description.value = e.currentTarget.value)} />
        </label>
        <div class="field" role="radiogroup" aria-label={texts.type}>
          {texts.types.map((t) => (
            <label key={t.value}>
              <input type="radio" name="template-type" value={t.value} checked={type.value === t.value}
                onChange={() => (type.value = t.value)} />
              {t.caption}
            </label>
          ))}
        </div>
        <button type="button" onClick={() => void add()}>
          {texts.add}
        </button>
      </fieldset>

      <fieldset class="box">
        <legend>{texts.removeBox}</legend>
        <Picker label={texts.removePicker} items={lists?.RemovetemplateCombo ?? []} value={remove.value}
          onChange={(v) => (remove.value = v)} />
        <p class="note">{texts.removeNote}</p>
        <button type="button" onClick={() => void removeChosen()}>
          {texts.remove}
        </button>
      </fieldset>

      {props.videoBox(lists?.VideoTemplateDropDown ?? [])}
    </div>
  );
}
