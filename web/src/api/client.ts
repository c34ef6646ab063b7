// The one API client of the pages. Every panel and dialog calls the console
// through it (or through a typed module of calls built on it, api/<area>.ts);
// no component calls fetch itself. JSON goes out with Content-Type
// application/json; an answer {"error": "..."} is thrown as ApiError.

import { texts } from './texts';

export class ApiError extends Error {
  readonly status: number;
  /** The whole answer, for calls that say more than the error's text. */
  readonly data: unknown;

  constructor(status: number, message: string, data?: unknown) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
    this.data = data;
  }

  /** The call needs a panel unlocked with its password first. */
  get locked(): boolean {
    return this.status === 403 && this.message === 'locked';
  }

  /** The console listens beyond this PC and this browser has not logged in. */
  get loginRequired(): boolean {
    return this.status === 401 && this.message === 'login required';
  }
}

export type Query = Record<string, string | number | boolean | undefined>;

type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

function withQuery(path: string, query?: Query): string {
  if (!query) return path;
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(query)) {
    if (value !== undefined) params.set(name, String(value));
  }
  const text = params.toString();
  return text ? `${path}?${text}` : path;
}

function errorText(data: unknown): string | undefined {
  if (data && typeof data === 'object' && typeof (data as { error?: unknown }).error === 'string') {
    return (data as { error: string }).error;
  }
  return undefined;
}

// Called when a call needs a login: the console page goes to the login page.
let onLoginRequired = () => {
  if (typeof location !== 'undefined' && location.pathname !== '/login') location.assign('/login');
};

/** Replaces what happens on 401 "login required" (e.g. for the output page, nothing). */
export function setLoginRequiredHandler(handler: () => void): void {
  onLoginRequired = handler;
}

async function send<T>(method: Method, path: string, body: BodyInit | undefined, contentType?: string): Promise<T> {
  const headers: Record<string, string> = { Accept: 'application/json' };
  if (contentType) headers['Content-Type'] = contentType;
  let response: Response;
  try {
    response = await fetch(path, { method, headers, body, credentials: 'same-origin' });
  } catch {
    throw new ApiError(0, texts.unreachable);
  }
  if (response.status === 204) return undefined as T;
  const text = await response.text();
  let data: unknown = undefined;
  if (text) {
    try {
      data = JSON.parse(text);
    } catch {
      if (!response.ok) throw new ApiError(response.status, text);
      throw new ApiError(response.status, texts.badAnswer);
    }
  }
  if (!response.ok) {
    const error = new ApiError(response.status, errorText(data) ?? response.statusText, data);
    if (error.loginRequired) onLoginRequired();
    throw error;
  }
  return data as T;
}

function sendJson<T>(method: Method, path: string, body: unknown): Promise<T> {
  return send<T>(method, path, JSON.stringify(body ?? {}), 'application/json');
}

/** The general calls; typed calls of an area wrap these. */
export const api = {
  get: <T>(path: string, query?: Query) => send<T>('GET', withQuery(path, query), undefined),
  post: <T>(path: string, body: unknown = {}) => sendJson<T>('POST', path, body),
  put: <T>(path: string, body: unknown = {}) => sendJson<T>('PUT', path, body),
  patch: <T>(path: string, body: unknown = {}) => sendJson<T>('PATCH', path, body),
  del: <T>(path: string, query?: Query) => send<T>('DELETE', withQuery(path, query), undefined),
  /** Sends a file as the raw body (e.g. a picture), with its own content type. */
  upload: <T>(path: string, file: Blob, query?: Query) =>
    send<T>('POST', withQuery(path, query), file, file.type || 'application/octet-stream'),
};

// The calls of the server itself and the fixed calls of docs/api.md.

export interface Health {
  ok: boolean;
}
export const health = () => api.get<Health>('/api/health');

export interface LoginState {
  login_required: boolean;
  logged_in: boolean;
  /** Panels this browser has unlocked with their password ("manager", "system", "slideshow"). */
  rights: string[];
  /** What the login takes here: "system", "manager", and "master" only at the PC itself. */
  passwords: string[];
  /** A phone or tablet paired by QR code: the message panel only. */
  paired?: boolean;
}
export const loginState = () => api.get<LoginState>('/api/login');
export const login = (password: string) => api.post<{ ok: boolean }>('/api/login', { password });
export const logout = () => api.post<{ ok: boolean }>('/api/logout');

/** The session dialog's "Set": the name becomes the session name. */
export const setSessionName = (name: string) => api.post<unknown>('/api/session', { name });

/** The console's exit button: pending edits are saved and the program closes. */
export const exitProgram = () => api.post<unknown>('/api/exit');
