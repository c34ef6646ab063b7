import { useSignal } from '@preact/signals';
import { useEffect } from 'preact/hooks';

import { ApiError } from '../../../api/client';
import { setSlideShowLock, slideshows } from '../../../api/slideshows';
import { engineState } from '../../core/engineState';
import { askPassword, showMessage } from '../../dialogs/dialogs';
import { PanelClose } from '../PanelClose';
import { SlideshowPicker } from './SlideshowPicker';
import { followSlideshows, loadSlideshows, runSlideshowAction, slideshowsState } from './slideshowsStore';
import { schedulerTexts as texts } from './schedulerTexts';
import './slideshows.css';

// The "Slideshows Scheduler  " tab: one plan a weekday of the slideshow for
// each hour, edited with New, Copy from previous day, Change and Clear; Play
// starts today's slideshow of the current hour (the console follows the
// hours by itself), Stop ends it; "Auto Run Slide Shows" plays at start-up;
// "Password Locked" locks the slideshow controls behind a password.
export function SchedulerTab() {
  useEffect(() => followSlideshows(), []);
  const state = slideshowsState.value;
  const row = useSignal<number | null>(null);
  if (!state) return null;
  const { schedule, controls, player } = state;
  const disabled = !controls.editing;
  const weekday = schedule.weekday;

  // The box has taken its new state; the password decides whether it stays.
  const toggleLock = async (locked: boolean) => {
    const accepted = await askPassword(async (password) => {
      try {
        await setSlideShowLock(password, locked);
        return true;
      } catch (error) {
        if (error instanceof ApiError && error.status === 403) return false;
        await showMessage(error instanceof Error ? error.message : String(error), 'error');
        return false;
      }
    }, engineState.value?.labels.demo_passwords);
    if (!accepted) await loadSlideshows();
  };

  return (
    <div class="slideshow-scheduler">
      <PanelClose kind="saving" label={texts.close} />
      <fieldset>
        <legend>{texts.editGroup}</legend>
        <div class="scheduler-row">
          <label class="field">
            <span>{texts.weekday}</span>
            <select
              aria-label={texts.weekday}
              disabled={disabled}
              value={weekday}
              onChange={(event) => {
                const day = event.currentTarget.value;
                if (day) void runSlideshowAction(() => slideshows.chooseWeekday(day));
              }}
            >
              <option value="">{texts.selectWeekday}</option>
              {texts.weekdays.map((day) => (
                <option key={day} value={day}>
                  {day}
                </option>
              ))}
            </select>
          </label>
          <button
            type="button"
            disabled={disabled}
            onClick={() => weekday && void runSlideshowAction(() => slideshows.newDay(weekday))}
          >
            {texts.newDay}
          </button>
          <button
            type="button"
            disabled={disabled}
            onClick={() => weekday && void runSlideshowAction(() => slideshows.copyFromPreviousDay(weekday))}
          >
            {texts.copy}
          </button>
          <SlideshowPicker
            label={texts.slideshow}
            prompt={texts.selectSlideShow}
            names={state.slideshows}
            chosen={schedule.chosen}
            disabled={disabled}
            onPick={(name) => slideshows.chooseSlideShow(name)}
          />
          <button
            type="button"
            disabled={disabled}
            onClick={() => void runSlideshowAction(() => slideshows.clear(weekday, row.value))}
          >
            {texts.clear}
          </button>
          <button
            type="button"
            disabled={disabled}
            onClick={() => void runSlideshowAction(() => slideshows.change(weekday, row.value))}
          >
            {texts.change}
          </button>
        </div>
      </fieldset>

      {/* It scrolls, so a keyboard can reach it too. */}
      <div class="grid-box" tabIndex={0} role="region" aria-label={texts.grid}>
        <table class="grid schedule-grid" aria-label={texts.grid}>
          <thead>
            <tr>
              <th>{texts.columns.hours}</th>
              <th>{texts.columns.slideshow}</th>
            </tr>
          </thead>
          <tbody>
            {schedule.grid.map((entry, hour) => {
              const onAir = player.playing && hour === schedule.current_hour;
              const classes = [onAir ? 'on-air' : '', hour === row.value ? 'current' : ''].filter(Boolean).join(' ');
              return (
                <tr
                  key={hour}
                  class={classes || undefined}
                  aria-selected={hour === row.value}
                  aria-current={onAir ? 'time' : undefined}
                  onClick={() => !disabled && (row.value = hour)}
                >
                  <td>{entry.hours}</td>
                  <td>{entry.slideshow}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>

      <fieldset>
        <legend>{texts.playerGroup}</legend>
        <div class="scheduler-row">
          <button type="button" disabled={disabled} onClick={() => void runSlideshowAction(slideshows.play)}>
            {texts.play}
          </button>
          <button type="button" disabled={!controls.stop} onClick={() => void runSlideshowAction(slideshows.stop)}>
            {texts.stop}
          </button>
          <label class="check">
            <input
              type="checkbox"
              disabled={disabled}
              checked={controls.auto_run}
              onChange={(event) => {
                const on = event.currentTarget.checked;
                void runSlideshowAction(() => slideshows.setAutoRun(on));
              }}
            />
            {texts.autoRun}
          </label>
          <label class="check">
            <input
              type="checkbox"
              checked={controls.locked}
              onChange={(event) => void toggleLock(event.currentTarget.checked)}
            />
            {texts.locked}
          </label>
        </div>
      </fieldset>
    </div>
  );
}
