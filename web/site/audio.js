// Sounds through Web Audio: one at a time, each loaded when first played,
// and none before the page's first click or key, as browsers require.
import { reader, record } from './core.js';

let audio = null;
const buffers = new Map();
let playing = null;
let soundSerial = 0;

function audioContext() {
  if (!audio && window.AudioContext) audio = new AudioContext();
  return audio;
}

export function unlockAudio() {
  const context = audioContext();
  if (context && context.state === 'suspended') context.resume();
}

function mayPlay(context) {
  if (navigator.userActivation) return navigator.userActivation.hasBeenActive;
  return context.state === 'running';
}

function stopPlaying() {
  if (playing) { try { playing.stop(); } catch { /* already ended */ } }
  playing = null;
}

export function playSound(name) {
  record.sounds.push('play ' + name);
  const serial = ++soundSerial;
  stopPlaying();
  const context = audioContext();
  const file = reader.media.sounds[name];
  // Before the first gesture the sound is skipped: played late it would belong to no page.
  if (!context || !file || !mayPlay(context)) return;
  if (context.state === 'suspended') context.resume();
  let ready = buffers.get(name);
  if (!ready) {
    ready = fetch(file).then((r) => r.arrayBuffer()).then((data) => context.decodeAudioData(data));
    buffers.set(name, ready);
  }
  ready.then((buffer) => {
    if (serial !== soundSerial) return;  // a newer sound or a stop came first
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start();
    playing = source;
    record.sounds.push('sounding ' + name);
  }).catch(() => { buffers.delete(name); });
}

export function stopSound() {
  record.sounds.push('stop');
  soundSerial++;
  stopPlaying();
}
