// Runs a video call that answers the new state: the state is taken on
// success, and a refusal (its text shown by runAction) also carries it.
import { ApiError } from '../../../api/client';
import type { VideoState } from '../../../api/video';
import { runAction } from '../../dialogs/runAction';
import { takeState } from './videoStore';

export async function videoAction(call: () => Promise<VideoState>): Promise<boolean> {
  return runAction(async () => {
    try {
      takeState(await call());
    } catch (error) {
      if (error instanceof ApiError) takeState((error.data as { state?: VideoState } | undefined)?.state);
      throw error;
    }
  });
}
