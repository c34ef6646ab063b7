import { openDialogs } from './dialogs';

// Draws every open dialog; the newest is in front.
export function DialogHost() {
  return (
    <>
      {openDialogs.value.map((dialog) => (
        <div key={dialog.id} class="dialog-layer">
          {dialog.content}
        </div>
      ))}
    </>
  );
}
