import type { ComponentChildren } from 'preact';

import './tabStrip.css';

export interface TabEntry {
  key: string;
  caption: string;
  content: ComponentChildren;
}

// A page control: a row of tabs and the pages below them. Every page stays
// mounted while hidden, so an edit on one tab survives a look at another.
export function TabStrip(props: {
  label: string;
  tabs: TabEntry[];
  current: string;
  onSelect: (key: string) => void;
}) {
  return (
    <div class="tab-strip">
      <div class="tabs" role="tablist" aria-label={props.label}>
        {props.tabs.map((tab) => (
          <button
            key={tab.key}
            type="button"
            role="tab"
            id={`tab-${tab.key}`}
            aria-controls={`page-${tab.key}`}
            aria-selected={tab.key === props.current}
            class="tab"
            onClick={() => props.onSelect(tab.key)}
          >
            <span class="tab-caption">{tab.caption}</span>
          </button>
        ))}
      </div>
      {props.tabs.map((tab) => (
        <div
          key={tab.key}
          role="tabpanel"
          id={`page-${tab.key}`}
          aria-labelledby={`tab-${tab.key}`}
          class="tab-page"
          hidden={tab.key !== props.current}
        >
          {tab.content}
        </div>
      ))}
    </div>
  );
}
