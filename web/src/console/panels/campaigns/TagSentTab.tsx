import { signal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { onConnect, subscribe } from '../../../api/events';
import { campaigns, type TagSentRow } from '../../../api/campaigns';
import { texts as all } from './texts';

const texts = all.sent;
const rows = signal<TagSentRow[]>([]);

async function load(): Promise<void> {
  try {
    rows.value = await campaigns.tagSent();
  } catch {
    // Locked again (the panel was left): the tab is not shown then.
  }
}

// TagSentGrid: every number answered by a riraZEZA tag since the console
// started, with the tag.
export function TagSentTab() {
  useEffect(() => {
    const stops = [subscribe('tags', () => void load()), onConnect(() => void load())];
    void load();
    return () => stops.forEach((stop) => stop());
  }, []);
  return (
    <div class="grid-box">
      <table class="grid" aria-label={texts.grid}>
        <thead>
          <tr>
            <th>{texts.number}</th>
            <th>{texts.tag}</th>
          </tr>
        </thead>
        <tbody>
          {rows.value.map((row, index) => (
            <tr key={index}>
              <td>{row.number}</td>
              <td>{row.tag}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
