import { useEffect } from 'preact/hooks';

import {
  cancelSnapshot,
  chooseDevice,
  chooseSize,
  chooseStandard,
  moveQuality,
  previewAddress,
  qualityDefault,
  saveSnapshot,
  saveVideoSettings,
  setActivated,
  setAlign,
  setAuto,
  setColour,
  setEnabled,
  setOverlay,
  setOverlayWidth,
  snapShot,
  snapshotAddress,
  type OverlayOptions,
  type VideoState,
} from '../../../api/video';
import { showMessage } from '../../dialogs/dialogs';
import { runAction } from '../../dialogs/runAction';
import { PanelClose } from '../PanelClose';
import { CaptureScreenChoice } from './CaptureScreenChoice';
import { texts } from './texts';
import { videoAction } from './videoActions';
import { previewNumber, takeState, video, watchVideo } from './videoStore';
import './video.css';

function Choice(props: {
  label: string;
  items: string[];
  value: number;
  empty: string;
  onChange: (index: number) => void;
}) {
  return (
    <label class="field">
      <span>{props.label}</span>
      {props.items.length === 0 ? (
        <output aria-label={props.label}>{props.empty}</output>
      ) : (
        <select aria-label={props.label} value={props.value} onChange={(e) => props.onChange(Number(e.currentTarget.value))}>
          {props.items.map((item, index) => (
            <option key={index} value={index}>
              {item}
            </option>
          ))}
        </select>
      )}
    </label>
  );
}

function QualityBox({ state }: { state: VideoState }) {
  return (
    <fieldset class="box">
      <legend>{texts.qualityBox}</legend>
      {state.quality.map((bar, which) => (
        <label class="field" key={bar.name}>
          <span>{texts.quality[bar.name]}</span>
          <input
            type="range"
            name={`tbr${texts.quality[bar.name]}`}
            aria-label={texts.quality[bar.name]}
            min={bar.min}
            max={bar.max}
            step={bar.step}
            value={bar.position}
            disabled={!bar.enabled}
            onChange={(e) => void videoAction(() => moveQuality(which, Number(e.currentTarget.value)))}
          />
          {!bar.supported && <span class="note">{texts.qualityNotAvailable}</span>}
        </label>
      ))}
      <button type="button" disabled={state.auto} onClick={() => void videoAction(qualityDefault)}>
        {texts.default}
      </button>
      <label>
        <input type="checkbox" checked={state.auto} onChange={(e) => void videoAction(() => setAuto(e.currentTarget.checked))} />
        {texts.auto}
      </label>
    </fieldset>
  );
}

function OverlayBox({ state }: { state: VideoState }) {
  const o = state.overlay;
  const options = (change: Partial<OverlayOptions>) =>
    void videoAction(() =>
      setOverlay({
        keep_aspect: state.keep_aspect,
        use_overlay: o.use,
        transparent: o.transparent,
        font_size: o.font_size,
        ...change,
      }),
    );
  const aligns = [
    ['Left', texts.leftAlign],
    ['Center', texts.centerAlign],
    ['Right', texts.rightAlign],
  ] as const;
  return (
    <fieldset class="box">
      <label>
        <input type="checkbox" checked={state.keep_aspect} onChange={(e) => options({ keep_aspect: e.currentTarget.checked })} />
        {texts.keepAspect}
      </label>
      <label>
        <input type="checkbox" checked={o.use} onChange={(e) => options({ use_overlay: e.currentTarget.checked })} />
        {texts.useOverlay}
      </label>
      <label>
        <input type="checkbox" checked={o.transparent} disabled={!o.use}
          onChange={(e) => options({ transparent: e.currentTarget.checked })} />
        {texts.transparent}
      </label>
      <label class="field">
        <span>{texts.fontSize}</span>
        <select aria-label={texts.fontSize} value={o.font_size} onChange={(e) => options({ font_size: Number(e.currentTarget.value) })}>
          {state.font_sizes.map((size, index) => (
            <option key={index} value={index}>
              {size}
            </option>
          ))}
        </select>
      </label>
      <div class="buttons">
        {aligns.map(([align, caption]) => (
          <button key={align} type="button" aria-pressed={o.align === align} onClick={() => void videoAction(() => setAlign(align))}>
            {caption}
          </button>
        ))}
      </div>
      <label class="colour-button" aria-disabled={!o.use}>
        {texts.textColour}
        <input type="color" aria-label={texts.textColour} value={o.text_css} disabled={!o.use}
          onChange={(e) => void videoAction(() => setColour('text', e.currentTarget.value))} />
      </label>
      <label class="colour-button" aria-disabled={!o.use}>
        {texts.backgroundColour}
        <input type="color" aria-label={texts.backgroundColour} value={o.background_css} disabled={!o.use}
          onChange={(e) => void videoAction(() => setColour('background', e.currentTarget.value))} />
      </label>
      <label class="field">
        <span>{texts.overlayWidth}</span>
        <input name="edtTextOverlayWidth" value={o.width_edit} inputMode="numeric"
          onChange={(e) => void videoAction(() => setOverlayWidth(e.currentTarget.value))} />
      </label>
      <span class="colour-preview" style={{ color: o.text_css, background: o.background_css, textAlign: o.align.toLowerCase() }}>
        {texts.colourPreview}
      </span>
      <p class="note">{texts.overlayNote}</p>
    </fieldset>
  );
}

function SnapshotPanel({ state }: { state: VideoState }) {
  const save = async () => {
    let message = '';
    const saved = await runAction(async () => {
      const answer = await saveSnapshot();
      takeState(answer.state);
      message = answer.message;
    });
    if (saved) await showMessage(message);
  };
  return (
    <section class="snapshot-panel" role="dialog" aria-label={texts.snapshotTitle}>
      <img src={snapshotAddress(state.snapshot)} alt={texts.snapshotTitle} />
      <div class="buttons">
        <button type="button" onClick={() => void save()}>
          {texts.saveSnapshot}
        </button>
        <button type="button" onClick={() => void videoAction(cancelSnapshot)}>
          {texts.cancel}
        </button>
      </div>
    </section>
  );
}

// The "Video Source Setup" panel: the device the output screen's browser
// opens, its picture quality, the message overlay, snapshots, and a live
// preview of the output screen's video.
export function VideoPanel() {
  useEffect(watchVideo, []);
  const state = video.value;
  if (!state) return <div class="panel-body video-panel"><PanelClose kind="plain" label={texts.close} /></div>;
  return (
    <div class="panel-body video-panel">
      <h2 class="panel-caption">{texts.caption}</h2>
      <div class="video-layout">
        <div class="video-settings">
          <div class="video-controls">
            <label>
              <input type="checkbox" name="VideoInput" checked={state.input}
                onChange={(e) => void videoAction(() => setActivated(e.currentTarget.checked))} />
              {texts.activate}
            </label>
            <button type="button" disabled={!state.snap_enabled} onClick={() => void videoAction(snapShot)}>
              {texts.snapShot}
            </button>
            {state.enable_visible && (
              <label>
                <input type="checkbox" name="VideoOffCheckBox" checked={state.enabled}
                  onChange={(e) => void videoAction(() => setEnabled(e.currentTarget.checked))} />
                {texts.enable}
              </label>
            )}
          </div>
          <CaptureScreenChoice state={state} />
          <Choice label={texts.source} items={state.devices} value={state.device} empty={texts.noDevice}
            onChange={(index) => void videoAction(() => chooseDevice(index))} />
          <Choice label={texts.size} items={state.sizes} value={state.size} empty={texts.notAvailable}
            onChange={(index) => void videoAction(() => chooseSize(index))} />
          <Choice label={texts.format} items={state.standards} value={state.standard} empty={texts.notAvailable}
            onChange={(index) => void videoAction(() => chooseStandard(index))} />
          <QualityBox state={state} />
          <OverlayBox state={state} />
          <button type="button" onClick={() => void videoAction(saveVideoSettings)}>
            {texts.save}
          </button>
        </div>
        <figure class="video-preview">
          {previewNumber.value > 0 && state.running ? (
            <img src={previewAddress(previewNumber.value)} alt={texts.preview} />
          ) : (
            <p class="note">{texts.noPreview}</p>
          )}
          <figcaption>{texts.preview}</figcaption>
        </figure>
      </div>
      {state.snapshot > 0 && <SnapshotPanel state={state} />}
      <PanelClose kind="plain" label={texts.close} />
    </div>
  );
}
