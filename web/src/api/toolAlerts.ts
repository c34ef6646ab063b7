// The message boxes a small tool keeps for its page (toolshell/alerts.h).
export interface ToolAlert {
  id: number;
  kind: 'information' | 'warning' | 'error';
  title: string;
  text: string;
}
