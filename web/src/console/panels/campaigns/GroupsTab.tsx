import { signal, useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import { campaigns, type Group, type GroupsState } from '../../../api/campaigns';
import { Modal } from '../../dialogs/Modal';
import { confirm, openDialog, showMessage } from '../../dialogs/dialogs';
import { runAction } from '../../dialogs/runAction';
import { lettersAndDigits, refuseOtherKeys, texts as all } from './texts';
import './campaigns.css';

const texts = all.groups;
const state = signal<GroupsState>({ groups: [], join_keyword: '', leave_keyword: '', has_users: false });

async function load(): Promise<void> {
  try {
    state.value = await campaigns.groups();
  } catch {
    // Locked again (the panel was left): the tab is not shown then.
  }
}

function downloadFrom(address: string): void {
  const link = document.createElement('a');
  link.href = address;
  link.download = '';
  document.body.append(link);
  link.click();
  link.remove();
}

// The " zivudiVEVE " tab: the groups guests join by SMS, their keywords, and
// the two CSV exports.
export function GroupsTab() {
  useEffect(() => {
    const stops = [subscribe('groups', () => void load()), onConnect(() => void load())];
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);
  const selected = useSignal<number | undefined>(undefined);
  const name = useSignal('');
  const s = state.value;
  const current = s.groups.find((group) => group.id === selected.value);

  const add = async () => {
    if (!name.value) return void showMessage(texts.enterKeyword);
    if (await runAction(async () => (state.value = await campaigns.addGroup(name.value)))) name.value = '';
  };
  const remove = async () => {
    if (!current) return void showMessage(texts.selectToDelete);
    if (!(await confirm(texts.removeQuestion))) return;
    if (await runAction(async () => (state.value = await campaigns.removeGroup(current.id)))) selected.value = undefined;
  };
  const exportSelected = async () => {
    if (!s.has_users) return;
    if (!current) return void showMessage(texts.selectGroup);
    const file = await askFileName(texts.selectedExportName + current.name);
    if (file !== undefined) downloadFrom(campaigns.groupExportUrl(current.id, file));
  };
  const exportAll = async () => {
    if (!s.has_users) return;
    const file = await askFileName(texts.allExportName);
    if (file !== undefined) downloadFrom(campaigns.allGroupsExportUrl(file));
  };

  return (
    <div class="groups-tab">
      <p class="groups-help">{texts.help}</p>
      <div class="group-entry">
        <label class="field">
          <span>{texts.newName}</span>
          <input
            type="text"
            value={name.value}
            onKeyDown={(e) => {
              refuseOtherKeys(e);
              if (e.key === 'Enter') void add();
            }}
            onInput={(e) => {
              e.currentTarget.value = lettersAndDigits(e.currentTarget.value);
              name.value = e.currentTarget.value;
            }}
          />
        </label>
        <button type="button" onClick={() => void add()}>
          {texts.add}
        </button>
      </div>
      <div class="grid-box">
        <table class="grid" aria-label={texts.grid}>
          <thead>
            <tr>
              <th>{texts.column}</th>
              <th>{texts.members}</th>
            </tr>
          </thead>
          <tbody>
            {s.groups.map((group) => (
              <GroupRow key={group.id} group={group} current={group.id === selected.value} onSelect={() => (selected.value = group.id)} />
            ))}
          </tbody>
        </table>
      </div>
      <div class="buttons start">
        <button type="button" onClick={() => void remove()}>
          {texts.remove}
        </button>
        <button type="button" onClick={() => void exportSelected()}>
          {texts.exportSelected}
        </button>
        <button type="button" onClick={() => void exportAll()}>
          {texts.exportAll}
        </button>
      </div>
      <KeywordField which="join" label={texts.joinKeyword} stored={s.join_keyword} />
      <KeywordField which="leave" label={texts.leaveKeyword} stored={s.leave_keyword} />
    </div>
  );
}

// A group's name, changed in place by the rules of "Add" (letters and digits;
// the console refuses the reserved words): the change is stored when the
// field is left or Enter is pressed.
function GroupRow(props: { group: Group; current: boolean; onSelect: () => void }) {
  const typed = useSignal<string | undefined>(undefined);
  const commit = async () => {
    const text = typed.value;
    if (text === undefined || text === props.group.name) return void (typed.value = undefined);
    await runAction(async () => (state.value = await campaigns.renameGroup(props.group.id, text)));
    typed.value = undefined;
  };
  return (
    <tr aria-selected={props.current} class={props.current ? 'current' : undefined} onClick={props.onSelect}>
      <td>
        <input
          class="cell-edit"
          aria-label={`${texts.column} ${props.group.name}`}
          value={typed.value ?? props.group.name}
          onFocus={props.onSelect}
          onInput={(e) => {
            e.currentTarget.value = lettersAndDigits(e.currentTarget.value);
            typed.value = e.currentTarget.value;
          }}
          onBlur={() => void commit()}
          onKeyDown={(e) => {
            refuseOtherKeys(e);
            if (e.key === 'Enter') e.currentTarget.blur();
            if (e.key === 'Escape') typed.value = undefined;
          }}
        />
      </td>
      <td>{props.group.members}</td>
    </tr>
  );
}

// A keyword is stored at every change; left empty, it is refused and the stored one comes back.
function KeywordField(props: { which: 'join' | 'leave'; label: string; stored: string }) {
  const typed = useSignal<string | undefined>(undefined);
  return (
    <label class="field">
      <span>{props.label}</span>
      <input
        type="text"
        value={typed.value ?? props.stored}
        onKeyDown={refuseOtherKeys}
        onInput={(e) => {
          const keyword = lettersAndDigits(e.currentTarget.value);
          e.currentTarget.value = keyword;
          typed.value = keyword;
          if (keyword) void runAction(async () => (state.value = await campaigns.setKeyword(props.which, keyword)));
        }}
        onBlur={() => {
          if (typed.value === '') void showMessage(texts.enterKeyword);
          typed.value = undefined;
        }}
      />
    </label>
  );
}

function askFileName(proposed: string): Promise<string | undefined> {
  return openDialog<string | undefined>((close) => <SaveDialog proposed={proposed} onClose={close} />);
}

function SaveDialog(props: { proposed: string; onClose: (name: string | undefined) => void }) {
  const name = useSignal(props.proposed);
  return (
    <Modal title={texts.saveTitle}>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          props.onClose(name.value);
        }}
      >
        <label class="field">
          <span>{texts.fileName}</span>
          <input name="FileName" value={name.value} autoFocus onInput={(e) => (name.value = e.currentTarget.value)} />
        </label>
        <p class="hint">{texts.fileType}</p>
        <div class="buttons">
          <button type="submit">{texts.saveButton}</button>
          <button type="button" onClick={() => props.onClose(undefined)}>
            {texts.cancelButton}
          </button>
        </div>
      </form>
    </Modal>
  );
}
