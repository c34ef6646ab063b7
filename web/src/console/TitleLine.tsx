import { titleLine } from './consoleState';

export function TitleLine() {
  const { text, visible } = titleLine.value;
  return (
    <div class="title-line" aria-live="polite">
      {visible ? text : ''}
    </div>
  );
}
