// The speaker and the recordings: one WebAudio queue for the melodies
// (square waves) and the recorded sound, as on the PC's machine.
PC.makeSound = function (loading) {
  "use strict";
  // One queue for the melodies and the recordings, as on the PC's machine:
  // what is played goes after what is still to be heard. The context runs at
  // the recordings' own rate, so that their pieces join sample to sample.
  const PCM_RATE = 44100;
  const Context = typeof window !== "undefined" && (window.AudioContext || window.webkitAudioContext);
  let audio = null, audioFailed = !Context, audioEnd = 0, gain = null, pcmGain = null;
  const scheduled = new Set();  // sources not yet over, dropped by pcmClear
  // What recordings sent to the queue since the start (for tests): samples
  // and the sum of their squares.
  let pcmSamples = 0, pcmEnergy = 0;

  function startSound() {
    if (!audio && !audioFailed) {
      try {
        try {
          audio = new Context({ sampleRate: PCM_RATE });
        } catch (err) {
          audio = new Context();
        }
        gain = audio.createGain();
        gain.gain.value = 0.08;
        gain.connect(audio.destination);
        pcmGain = audio.createGain();
        pcmGain.gain.value = 1;
        pcmGain.connect(audio.destination);
      } catch (err) {
        audio = null;
        audioFailed = true;
        return;
      }
    }
    if (audio && audio.state === "suspended") audio.resume().catch(() => {});
  }

  // When the next sound starts: after what is queued, or just ahead of now.
  function queueStart() {
    return Math.max(audioEnd, audio.currentTime + 0.05);
  }

  function keep(source, end) {
    scheduled.add(source);
    source.onended = () => scheduled.delete(source);
    audioEnd = end;
  }

  function play(flat) {
    if (!audio) startSound();
    if (!audio) return;
    let t = queueStart();
    for (let i = 0; i + 1 < flat.length; i += 2) {
      const frequency = flat[i], seconds = flat[i + 1];
      if (frequency > 0 && frequency < 20000) {
        const osc = audio.createOscillator();
        osc.type = "square";
        osc.frequency.value = frequency;
        osc.connect(gain);
        osc.start(t);
        osc.stop(t + seconds);
        keep(osc, t + seconds);
      }
      t += seconds;
    }
    audioEnd = t;
  }

  function pcmQueue(samples) {
    if (!audio) startSound();
    if (!audio || !samples.length) return;
    const buffer = audio.createBuffer(1, samples.length, PCM_RATE);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; i++) {
      data[i] = samples[i] / 32768;
      pcmEnergy += samples[i] * samples[i];
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(pcmGain);
    // On a whole sample of the queue's clock, so that pieces join exactly.
    const t = Math.ceil(queueStart() * PCM_RATE - 1e-6) / PCM_RATE;
    source.start(t);
    keep(source, t + samples.length / PCM_RATE);
    pcmSamples += samples.length;
  }

  // A hidden tab's timers run about once a second: the player, which keeps
  // a quarter of a second queued, is then told less than there is, so that
  // it keeps a second and a half and the recording plays on without gaps.
  const HIDDEN_LEAD = 1.25;
  function pcmQueued() {
    if (!audio) return 0;
    const queued = Math.max(0, Math.round((audioEnd - audio.currentTime) * PCM_RATE));
    return document.hidden ? Math.max(0, queued - HIDDEN_LEAD * PCM_RATE) : queued;
  }

  function pcmClear() {
    for (const source of scheduled) {
      try { source.stop(); } catch (err) { /* not started yet */ }
    }
    scheduled.clear();
    if (audio) audioEnd = audio.currentTime;
  }

  // A recording's file decoded by the browser into mono samples at the
  // queue's rate; the samples wait in `decoded` until copied out.
  let decoded = null;
  async function decode(bytes) {
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) return { error: "ce navigateur ne lit pas les enregistrements" };
    let buffer;
    loading("Lecture de l'enregistrement…");
    try {
      buffer = await new Offline(1, 1, PCM_RATE).decodeAudioData(bytes.buffer);
    } catch (err) {
      return { error: "format de son non reconnu" };
    } finally {
      loading("");
    }
    const n = buffer.length, channels = buffer.numberOfChannels;
    const out = new Int16Array(n);
    const mix = new Float32Array(n);
    for (let c = 0; c < channels; c++) {
      const data = buffer.getChannelData(c);
      for (let i = 0; i < n; i++) mix[i] += data[i] / channels;
    }
    for (let i = 0; i < n; i++) out[i] = Math.max(-32768, Math.min(32767, Math.round(mix[i] * 32767)));
    decoded = out;
    return { count: n };
  }

  function takeDecoded(heap) {
    if (decoded) heap.set(decoded.subarray(0, Math.min(decoded.length, heap.length)));
    decoded = null;
  }

  // The microphone (getUserMedia), its samples brought to 44.1 kHz mono
  // 16-bit and kept until the program takes them. A ScriptProcessor runs
  // where AudioWorklet needs a module file the one-file page does not have.
  let capture = null;
  async function captureStart() {
    startSound();
    if (!audio || !navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) return false;
    if (!capture) {
      let stream;
      try {
        stream = await navigator.mediaDevices.getUserMedia({
          audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false },
        });
      } catch (err) {
        return false;
      }
      const source = audio.createMediaStreamSource(stream);
      const node = audio.createScriptProcessor(4096, 1, 1);
      const mute = audio.createGain();
      mute.gain.value = 0;
      capture = { stream, source, node, mute, pieces: [], on: false, at: 0 };
      const step = audio.sampleRate / PCM_RATE;
      node.onaudioprocess = (e) => {
        if (!capture.on) return;
        const input = e.inputBuffer.getChannelData(0);
        const count = Math.floor((input.length - capture.at) / step);
        const out = new Int16Array(Math.max(0, count));
        for (let i = 0; i < out.length; i++) {
          const v = input[Math.min(input.length - 1, Math.floor(capture.at + i * step))];
          out[i] = Math.max(-32768, Math.min(32767, Math.round(v * 32767)));
        }
        capture.at = capture.at + out.length * step - input.length;
        if (capture.at < 0) capture.at = 0;
        capture.pieces.push(out);
      };
      source.connect(node);
      node.connect(mute);
      mute.connect(audio.destination);
    }
    capture.pieces = [];
    capture.on = true;
    return true;
  }

  function captureTake(heap) {
    if (!capture) return 0;
    let n = 0;
    while (capture.pieces.length && n < heap.length) {
      const piece = capture.pieces[0];
      const k = Math.min(piece.length, heap.length - n);
      heap.set(piece.subarray(0, k), n);
      n += k;
      if (k === piece.length) capture.pieces.shift();
      else capture.pieces[0] = piece.subarray(k);
    }
    return n;
  }

  function captureStop() {
    if (!capture) return;
    capture.on = false;
    capture.source.disconnect();
    capture.node.disconnect();
    for (const track of capture.stream.getTracks()) track.stop();
    capture = null;
  }

  return {
    start: startSound,
    captureStart: captureStart,
    captureTake: captureTake,
    captureStop: captureStop,
    play: play,
    audible: () => !audioFailed,
    pcmQueue: pcmQueue,
    pcmQueued: pcmQueued,
    pcmClear: pcmClear,
    decode: decode,
    takeDecoded: takeDecoded,
    recorded: () => ({ samples: pcmSamples, energy: pcmEnergy }),
  };
};
