// The frame every console dialog is drawn in: a dimmed backdrop and a box
// with a title bar.
import type { ComponentChildren } from 'preact';

export function Modal(props: { title: string; children: ComponentChildren; role?: 'dialog' | 'alertdialog' }) {
  return (
    <div class="modal-backdrop">
      <div class="modal" role={props.role ?? 'dialog'} aria-modal="true" aria-label={props.title}>
        <div class="modal-title">{props.title}</div>
        <div class="modal-body">{props.children}</div>
      </div>
    </div>
  );
}
