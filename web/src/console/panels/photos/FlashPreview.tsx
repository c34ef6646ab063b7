import { useEffect, useRef } from 'preact/hooks';

// The Flash preview: the same player the output page uses (Ruffle, served by
// the console under /ruffle/), loaded the first time a movie is previewed.
interface RufflePlayerElement extends HTMLElement {
  load(options: { url: string; autoplay?: string }): Promise<void>;
}
interface RuffleGlobal {
  newest(): { createPlayer(): RufflePlayerElement };
  config?: Record<string, unknown>;
}
declare global {
  interface Window {
    RufflePlayer?: RuffleGlobal;
  }
}

let loading: Promise<RuffleGlobal> | undefined;
function loadRuffle(): Promise<RuffleGlobal> {
  loading ??= new Promise((resolve, reject) => {
    window.RufflePlayer = {
      ...(window.RufflePlayer ?? {}),
      config: { publicPath: '/ruffle/', autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false },
    } as RuffleGlobal;
    const script = document.createElement('script');
    script.src = '/ruffle/ruffle.js';
    script.onload = () => (window.RufflePlayer ? resolve(window.RufflePlayer) : reject(new Error('no player')));
    script.onerror = () => reject(new Error('the Flash player could not be loaded'));
    document.head.appendChild(script);
  });
  return loading;
}

export function FlashPreview(props: { url: string; label: string }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    let player: RufflePlayerElement | undefined;
    let gone = false;
    void loadRuffle().then(
      (ruffle) => {
        if (gone || !box.current) return;
        player = ruffle.newest().createPlayer();
        player.classList.add('photo-flash-player');
        box.current.appendChild(player);
        void player.load({ url: props.url, autoplay: 'on' }).catch(() => {});
      },
      () => {},
    );
    return () => {
      gone = true;
      player?.remove();
    };
  }, [props.url]);
  return <div class="photo-flash" ref={box} role="img" aria-label={props.label} data-movie={props.url} />;
}
