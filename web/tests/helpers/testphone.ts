// A guest's SMS into the test phone (the dummy modem); the poller reads it
// within a poll interval.
import { expect, type APIRequestContext } from '@playwright/test';

export async function testPhoneSms(request: APIRequestContext, baseURL: string, number: string, text: string) {
  const response = await request.post(`${baseURL}/api/testphone/sms`, {
    data: { number, text },
    headers: { Origin: baseURL },
  });
  expect(response.ok(), await response.text()).toBeTruthy();
}
