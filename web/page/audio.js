// The PC speaker in the browser: each Tones message is a run of square waves, each at its tone's
// frequency for its duration (a frequency of 0 is a rest), played one after another and after
// whatever is still sounding, as the speaker plays foreground and background music alike.
// Browsers keep a page silent until the user does something, so sound starts at the first key;
// tones that come before it are not heard. Every tone is noted in `played` (the time it starts
// on the audio clock, or null when it was not heard), which the page's tests read.
const VOLUME = 0.08;       // square waves are loud
const LEAD_SECONDS = 0.02; // time to set a tone up before it sounds
const KEPT_TONES = 2000;

export class Speaker {
  constructor() {
    this.context = null;
    this.output = null;
    this.muted = false;
    this.nextStart = 0;
    this.played = [];
  }

  // Called on a key or a click: the first one opens the audio output.
  start() {
    if (this.context) {
      if (this.context.state === 'suspended') this.context.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.output = this.context.createGain();
    this.output.gain.value = this.muted ? 0 : VOLUME;
    this.output.connect(this.context.destination);
  }

  setMuted(muted) {
    this.muted = muted;
    if (this.output) this.output.gain.value = muted ? 0 : VOLUME;
  }

  note(tone, at) {
    this.played.push({ frequency: tone.frequency, seconds: tone.seconds, at });
    if (this.played.length > KEPT_TONES) this.played.splice(0, this.played.length - KEPT_TONES);
  }

  play(tones) {
    if (!this.context || this.context.state !== 'running') {
      for (const tone of tones) this.note(tone, null);
      return;
    }
    let at = Math.max(this.nextStart, this.context.currentTime + LEAD_SECONDS);
    for (const tone of tones) {
      this.note(tone, at);
      if (tone.frequency > 0 && tone.seconds > 0) {
        const wave = this.context.createOscillator();
        wave.type = 'square';
        wave.frequency.value = Math.min(tone.frequency, this.context.sampleRate / 2);
        wave.connect(this.output);
        wave.start(at);
        wave.stop(at + tone.seconds);
      }
      at += tone.seconds;
    }
    this.nextStart = at;
  }
}
