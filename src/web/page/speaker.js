'use strict';

// The page's PC speaker. The program renders each tone's square wave itself, with the code
// of the native players, at the rate of the page's audio; the speaker plays those samples
// as they are, so that the page sounds what the window and the terminal sound.
class BrixSpeaker {
  constructor() {
    this.audio = null;
    this.open = false;
  }

  // The program opens the speaker once its first picture is on the screen.
  allow() {
    this.open = true;
  }

  // Browsers let a page sound only after the user has done something, such as a key.
  start() {
    if (!this.open) return;
    try {
      if (!this.audio) this.audio = new AudioContext();
      if (this.audio.state === 'suspended') this.audio.resume();
    } catch {
      this.audio = null;
    }
  }

  // The rate the program renders at; 0 while nothing can sound.
  sampleRate() {
    return this.audio ? this.audio.sampleRate : 0;
  }

  // A tone's samples, floats in the program's memory, played from now on.
  play(heapF32, samples, count) {
    if (!this.audio || count <= 0) return;
    const buffer = new AudioBuffer({ length: count, sampleRate: this.audio.sampleRate });
    const from = samples >> 2;
    buffer.copyToChannel(heapF32.subarray(from, from + count), 0);
    const source = new AudioBufferSourceNode(this.audio, { buffer });
    source.connect(this.audio.destination);
    source.start();
  }
}
