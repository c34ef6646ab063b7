// "Fit template to screen": a page made for another screen size is laid out
// at its own size and scaled, proportions kept, to fill the screen, with
// black bars where the shapes differ. A page of the screen's own size is
// shown 1:1.
export interface PageSize {
  width: number;
  height: number;
}

export function fitFrame(frame: HTMLIFrameElement, size: PageSize | null): void {
  if (!size) {
    delete frame.dataset.fit;
    frame.style.removeProperty('width');
    frame.style.removeProperty('height');
    frame.style.removeProperty('transform');
    return;
  }
  frame.dataset.fit = `${size.width}x${size.height}`;
  const screenWidth = window.innerWidth;
  const screenHeight = window.innerHeight;
  const scale = Math.min(screenWidth / size.width, screenHeight / size.height);
  const left = (screenWidth - size.width * scale) / 2;
  const top = (screenHeight - size.height * scale) / 2;
  frame.style.width = `${size.width}px`;
  frame.style.height = `${size.height}px`;
  frame.style.transform = scale === 1 && left === 0 && top === 0 ? '' : `translate(${left}px, ${top}px) scale(${scale})`;
}

/** The size a frame was fitted to, from fitFrame. */
export function fittedSize(frame: HTMLIFrameElement): PageSize | null {
  const match = /^(\d+)x(\d+)$/.exec(frame.dataset.fit ?? '');
  return match ? { width: Number(match[1]), height: Number(match[2]) } : null;
}
