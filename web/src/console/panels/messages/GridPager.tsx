import { useEffect, useRef } from 'preact/hooks';

import { texts } from './texts';

// The last row of a paged grid: when it scrolls into view the next page is
// asked for. Observed again whenever the grid's rows change, so a page that
// still leaves it in view asks for the one after.
export function GridPager(props: { columns: number; rowCount: number; onMore: () => void }) {
  const row = useRef<HTMLTableRowElement>(null);
  const onMore = useRef(props.onMore);
  onMore.current = props.onMore;
  useEffect(() => {
    const target = row.current;
    if (!target) return;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) onMore.current();
    });
    observer.observe(target);
    return () => observer.disconnect();
  }, [props.rowCount]);
  return (
    <tr ref={row} class="grid-more" aria-hidden="true">
      <td colSpan={props.columns}>{texts.moreRows}</td>
    </tr>
  );
}
