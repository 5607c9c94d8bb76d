// Music and sound effects: a few synthesised voices (plucked strings, FM
// bells, pads, bass, lead and drums) arranged into short pieces, then
// encoded as Ogg Vorbis at 44.1 kHz. Loops are rendered circularly so that
// their end runs seamlessly into their start.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/audio.h"
#include "tools/assetgen/draw.h"

namespace zv::assetgen {

namespace {

// Has to match the rate given to the encoder in EncodeVorbis, or pitch and length would change on
// playback.
constexpr double kRate = 44100.0;
constexpr double kTwoPi = 2.0 * M_PI;

// Note 69 is 440 Hz and 12 steps double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Two channels of equal length, silent at first, into which voices are mixed by adding. The length
// is fixed on construction; the loop flag also decides how Reverb and Master treat the ends.
struct Track {
  std::vector<float> l, r;
  bool loop = false;
  explicit Track(double seconds, bool looped = false)
      : l(static_cast<size_t>(seconds * kRate), 0.f), r(static_cast<size_t>(seconds * kRate), 0.f), loop(looped) {}
  size_t size() const { return l.size(); }
  // Adds a mono voice at a time with a pan (-1 left .. 1 right). In a loop,
  // what runs past the end comes in again at the start.
  void Add(double at, const std::vector<float>& v, double pan, double gain) {
    size_t start = static_cast<size_t>(std::max(0.0, at) * kRate);
    // Equal-power panning: the squares of both gains add up to gain squared wherever the voice
    // sits, and the centre gets 0.707 on each side. A pan outside -1..1 would take the root of a
    // negative number.
    double gl = gain * std::sqrt(0.5 * (1 - pan)), gr = gain * std::sqrt(0.5 * (1 + pan));
    for (size_t i = 0; i < v.size(); ++i) {
      size_t k = start + i;
      if (k >= size()) {
        // A one-shot drops what does not fit, so its length must leave room for the tails. The
        // modulo below also copes with a voice longer than the whole loop.
        if (!loop) break;
        k %= size();
      }
      l[k] += static_cast<float>(v[i] * gl);
      r[k] += static_cast<float>(v[i] * gr);
    }
  }
};

// ---- voices ---------------------------------------------------------------------

double Env(double t, double attack, double decay, double sustain, double hold, double release) {
  // attack, then decay to the sustain level, held until `hold`, then released.
  double v;
  if (t < attack) v = t / attack;
  else if (t < attack + decay) v = 1.0 - (1.0 - sustain) * (t - attack) / decay;
  else v = sustain;
  if (t > hold) v *= std::exp(-(t - hold) / std::max(1e-4, release));
  return v;
}

// A plucked string as a ring of noise one period long. Each pass reads the ring out and averages
// neighbouring samples, so the tone repeats at its pitch while the high partials die first. The
// same seed gives the same samples.
std::vector<float> Pluck(double hz, double seconds, uint64_t seed, double brightness = 0.5) {
  size_t n = static_cast<size_t>(seconds * kRate);
  // Whole samples only, so high notes are tuned more coarsely: 440 Hz needs 100.2 and gets 100. At
  // least two are needed for the averaging.
  size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / hz));
  std::vector<float> buf(period), out(n);
  Rng rng(seed);
  for (auto& s : buf) s = static_cast<float>(rng.Range(-1, 1));
  // pre-filter for a softer attack
  for (size_t i = 1; i < period; ++i) buf[i] = static_cast<float>(buf[i] * brightness + buf[i - 1] * (1 - brightness));
  size_t idx = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t next = (idx + 1) % period;
    float v = buf[idx];
    // Slightly less than half of the sum, so that even the lowest partials lose about 0.3% per
    // pass and the string dies away.
    buf[idx] = 0.4985f * (buf[idx] + buf[next]);
    idx = next;
    // A straight fade over the last 200 samples avoids a click at the cut. Adding to i instead of
    // subtracting from n keeps the unsigned arithmetic from wrapping when the voice is shorter
    // than that.
    double fade = i + 200 > n ? (n - i) / 200.0 : 1.0;
    out[i] = static_cast<float>(v * fade);
  }
  return out;
}

// Frequency modulation: a second sine at `ratio` times the pitch bends the phase of the first. A
// ratio of 3.5 gives partials off the harmonic series, which sounds metallic; 2.0 stays harmonic
// and softer.
std::vector<float> Bell(double hz, double seconds, double ratio = 3.5, double index = 2.5, double decay = 0.9) {
  size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double env = std::exp(-t / decay) * std::min(1.0, t / 0.002);
    // The modulation depth falls faster than the loudness, so the strike is bright and the ringing
    // close to a pure sine.
    double mod = index * std::exp(-t / (decay * 0.4)) * std::sin(kTwoPi * hz * ratio * t);
    double v = std::sin(kTwoPi * hz * t + mod) * env;
    // An octave partial that shares the envelope and decays on top of it, so it is gone in about a
    // third of the main tone's time.
    v += 0.25 * std::sin(kTwoPi * hz * 2.0 * t) * env * std::exp(-t / (decay * 0.5));
    double fade = i + 300 > n ? (n - i) / 300.0 : 1.0;
    out[i] = static_cast<float>(v * fade);
  }
  return out;
}

// Soft pad: detuned additive saws with slow attack.
std::vector<float> Pad(double hz, double seconds, double attack = 0.4, double release = 0.6) {
  // Three release constants past the end of the note bring the level down to about 5%; the short
  // fade takes the rest.
  size_t n = static_cast<size_t>((seconds + release * 3) * kRate);
  std::vector<float> out(n);
  // Three copies slightly out of tune beat against each other and give the slow movement: at 440
  // Hz the lowest is 1.8 Hz below the middle one.
  const double detune[3] = {0.996, 1.0, 1.0045};
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double env = Env(t, attack, 0.3, 0.8, seconds, release);
    double v = 0;
    for (double d : detune)
      for (int h = 1; h <= 7; ++h) v += std::sin(kTwoPi * hz * d * h * t + h * d) / (h * h * 0.6 + 0.4);
    double fade = i + 400 > n ? (n - i) / 400.0 : 1.0;
    out[i] = static_cast<float>(v * env * 0.18 * fade);
  }
  return out;
}

std::vector<float> Bass(double hz, double seconds) {
  // The extra 0.1 s is two and a half times the release constant, so the note has nearly died when
  // the buffer ends.
  size_t n = static_cast<size_t>((seconds + 0.1) * kRate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double env = Env(t, 0.004, 0.12, 0.6, seconds, 0.04);
    double v = std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * hz * 2 * t) + 0.15 * std::sin(kTwoPi * hz * 3 * t);
    // The saturation comes before the envelope, so the tone keeps its colour while it fades; the
    // other way round it would get purer as it got quieter.
    v = std::tanh(v * 1.4) * env;
    double fade = i + 200 > n ? (n - i) / 200.0 : 1.0;
    out[i] = static_cast<float>(v * fade);
  }
  return out;
}

std::vector<float> Lead(double hz, double seconds) {
  size_t n = static_cast<size_t>((seconds + 0.25) * kRate);
  std::vector<float> out(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double vib = 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
    // Summed step by step because the frequency changes with the vibrato. Multiplying the current
    // frequency by t would make the pitch swing wider the longer the note lasts.
    phase += kTwoPi * hz * vib / kRate;
    double env = Env(t, 0.015, 0.15, 0.7, seconds, 0.08);
    double v = 0;
    // Odd harmonics at 1/h lean towards a square wave; the weak second harmonic added below
    // softens that hollow sound.
    for (int h = 1; h <= 9; h += 2) v += std::sin(phase * h) / h;
    v += 0.3 * std::sin(phase * 2);
    double fade = i + 200 > n ? (n - i) / 200.0 : 1.0;
    out[i] = static_cast<float>(v * env * 0.6 * fade);
  }
  return out;
}

std::vector<float> Kick(double gain = 1.0) {
  size_t n = static_cast<size_t>(0.35 * kRate);
  std::vector<float> out(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    // The pitch drops from 155 Hz towards 45 Hz within a few hundredths of a second, which makes
    // the thump.
    double hz = 45 + 110 * std::exp(-t / 0.035);
    phase += kTwoPi * hz / kRate;
    out[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.12) * gain * (i + 100 > n ? (n - i) / 100.0 : 1.0));
  }
  return out;
}

std::vector<float> Noise(double seconds, double decay, double highpass, uint64_t seed) {
  size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> out(n);
  Rng rng(seed);
  double prev = 0, lp = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double w = rng.Range(-1, 1);
    lp += (w - lp) * 0.6;
    // Subtracting part of the previous sample thins out the lows: at 0.95 a constant signal keeps
    // 5% while the fastest alternation nearly doubles. With `highpass` at 0 the low-passed noise
    // is used instead.
    double hp = highpass > 0 ? w - prev * highpass : lp;
    prev = w;
    out[i] = static_cast<float>(hp * std::exp(-t / decay) * std::min(1.0, t / 0.001) * (i + 64 > n ? (n - i) / 64.0 : 1.0));
  }
  return out;
}

// Noise for the wires plus a short 185 Hz sine for the drum's body.
std::vector<float> Snare(uint64_t seed) {
  std::vector<float> v = Noise(0.25, 0.06, 0.5, seed);
  for (size_t i = 0; i < v.size(); ++i) {
    double t = i / kRate;
    v[i] = static_cast<float>(v[i] * 0.8 + 0.5 * std::sin(kTwoPi * 185 * t) * std::exp(-t / 0.05));
  }
  return v;
}

std::vector<float> Hat(uint64_t seed, double decay = 0.03) { return Noise(0.12, decay, 0.95, seed); }

std::vector<float> Tom(double hz) {
  size_t n = static_cast<size_t>(0.45 * kRate);
  std::vector<float> out(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    // Starts 1.6 times above the given pitch and settles on it: a 130 Hz tom begins at 208 Hz.
    phase += kTwoPi * hz * (1 + 0.6 * std::exp(-t / 0.05)) / kRate;
    out[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.16) * (i + 100 > n ? (n - i) / 100.0 : 1.0));
  }
  return out;
}

// ---- effects ----------------------------------------------------------------------

// A small stereo reverb (four combs and two all-passes per side). For a loop
// it runs over the loop twice and keeps the second pass, so the tail wraps.
void Reverb(Track& tr, double wet, double room = 0.82) {
  // Delay lengths in samples; 1557 is about 35 ms. Their differing lengths keep echoes from piling
  // up into one ringing tone, and each right delay is 23 samples longer than its left partner,
  // which makes the sides differ and sound wide.
  const int combL[4] = {1557, 1617, 1491, 1422}, combR[4] = {1580, 1640, 1514, 1445};
  const int apL[2] = {556, 441}, apR[2] = {579, 464};
  auto run = [&](std::vector<float>& x, const int* combs, const int* aps) {
    std::vector<std::vector<float>> cb(4), ab(2);
    for (int k = 0; k < 4; ++k) cb[k].assign(combs[k], 0.f);
    for (int k = 0; k < 2; ++k) ab[k].assign(aps[k], 0.f);
    size_t ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
    float lpState[4] = {0, 0, 0, 0};
    size_t n = x.size();
    // The first pass over a loop fills the delay lines with the tail of its end, so the second
    // starts with that tail already sounding. The input stays unchanged until both are done.
    int passes = tr.loop ? 2 : 1;
    std::vector<float> out(n, 0.f);
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        float in = x[i] * 0.25f, acc = 0;
        for (int k = 0; k < 4; ++k) {
          float y = cb[k][ci[k]];
          // Smooths what is fed back, so the highs fade sooner than the lows. The filter does not
          // raise the level, so the feedback is bounded by `room`, which must stay below 1 or the
          // echoes would grow.
          lpState[k] = y * 0.7f + lpState[k] * 0.3f;
          cb[k][ci[k]] = in + lpState[k] * static_cast<float>(room);
          ci[k] = (ci[k] + 1) % cb[k].size();
          acc += y;
        }
        // The all-passes run in series and smear the comb echoes into a denser tail.
        for (int k = 0; k < 2; ++k) {
          float b = ab[k][ai[k]];
          float y = -acc + b;
          ab[k][ai[k]] = acc + b * 0.5f;
          ai[k] = (ai[k] + 1) % ab[k].size();
          acc = y;
        }
        if (pass == passes - 1) out[i] = acc;
      }
    }
    // The dry signal stays at full level and the reverb is added on top, so `wet` raises the
    // total; Master runs afterwards and sets the level.
    for (size_t i = 0; i < n; ++i) x[i] = x[i] + static_cast<float>(wet) * out[i];
  };
  run(tr.l, combL, apL);
  run(tr.r, combR, apR);
}

// Normalises to an RMS level, soft-limits the peaks and, for one-shots,
// fades the very edges so no click remains.
void Master(Track& tr, double rms, double ceiling = 0.92) {
  double sum = 0;
  for (size_t i = 0; i < tr.size(); ++i) sum += tr.l[i] * tr.l[i] + tr.r[i] * tr.r[i];
  // One level is measured over both channels and one gain used for both, so the stereo balance is
  // kept. Silence keeps a gain of 1 and avoids a division by zero.
  double cur = std::sqrt(sum / std::max<size_t>(1, 2 * tr.size()));
  double g = cur > 0 ? rms / cur : 1.0;
  for (size_t i = 0; i < tr.size(); ++i) {
    for (float* s : {&tr.l[i], &tr.r[i]}) {
      double v = *s * g;
      double a = std::abs(v);
      // Up to 60% of the ceiling samples pass unchanged; above that tanh bends them so that they
      // do not exceed it. With 0.92 the bend starts at 0.552, and an input of 0.92 comes out at
      // about 0.83. The result can lie a little below the wanted RMS.
      if (a > 0.6 * ceiling) {
        double over = (a - 0.6 * ceiling) / (0.4 * ceiling);
        a = 0.6 * ceiling + 0.4 * ceiling * std::tanh(over);
        v = v < 0 ? -a : a;
      }
      *s = static_cast<float>(v);
    }
  }
  // A loop gets no edge fades, as they would be heard as a dip on every round.
  if (!tr.loop) {
    // a 2 ms start keeps the attack, a 30 ms end leaves no cut
    size_t in = std::min<size_t>(tr.size() / 8, 88), out = std::min<size_t>(tr.size() / 4, 1323);
    for (size_t i = 0; i < in; ++i) {
      float k = static_cast<float>(i) / in;
      tr.l[i] *= k;
      tr.r[i] *= k;
    }
    for (size_t i = 0; i < out; ++i) {
      float k = static_cast<float>(i) / out;
      // Counts back from the end, so the very last sample becomes zero.
      tr.l[tr.size() - 1 - i] *= k;
      tr.r[tr.size() - 1 - i] *= k;
    }
  }
}

// ---- arrangements -----------------------------------------------------------------

struct Chord {
  int root;               // bass note
  std::vector<int> tones; // pad/arpeggio notes
};

// Roots are given four octaves low (21 = A0); the pad sits three octaves up.
Chord Minor(int root) { return {root, {root + 36, root + 39, root + 43}}; }
// Differs from Minor in the third, four semitones above the root instead of three: Major(17) gives
// 53, 57 and 60.
Chord Major(int root) { return {root, {root + 36, root + 40, root + 43}}; }

struct Groove {
  bool kick4 = true;     // kick on every beat (else 1 and 3)
  bool snare = true;
  bool hats = true;
  bool bass8 = true;     // bass on eighths (else on beats)
  int arpDiv = 4;        // arpeggio notes per beat (0: none)
  double padGain = 0.5;
  double drumGain = 1.0;
};

// Writes one 4/4 bar per chord from `start`, in seconds. A negative `barsLimit` means all chords.
// The random seeds are drawn in playing order, so the same groove and seed give the same samples,
// while switching one instrument on or off changes the noise of those after it.
void Arrange(Track& tr, double bpm, const std::vector<Chord>& chords, const Groove& gr, double start, uint64_t seed,
             int barsLimit = -1) {
  double beat = 60.0 / bpm, bar = beat * 4;
  int bars = static_cast<int>(chords.size());
  if (barsLimit >= 0) bars = std::min(bars, barsLimit);
  Rng rng(seed);
  for (int b = 0; b < bars; ++b) {
    const Chord& c = chords[b];
    double t0 = start + b * bar;
    // The three tones go left, centre and right. They last 95% of the bar, and their release
    // carries over into the next chord.
    for (size_t k = 0; k < c.tones.size(); ++k)
      tr.Add(t0, Pad(NoteHz(c.tones[k]), bar * 0.95, 0.25, 0.35), -0.5 + 0.5 * k, gr.padGain * 0.55);
    int bassSteps = gr.bass8 ? 8 : 4;
    for (int s = 0; s < bassSteps; ++s) {
      double t = t0 + s * bar / bassSteps;
      // Two octaves above the root, with the off-beat eighths one more octave up: root 21
      // alternates between 45 and 57.
      int note = c.root + 24 + ((gr.bass8 && s % 2 == 1) ? 12 : 0);
      tr.Add(t, Bass(NoteHz(note), bar / bassSteps * 0.8), 0.0, 0.55);
    }
    if (gr.arpDiv > 0) {
      int steps = 4 * gr.arpDiv;
      for (int s = 0; s < steps; ++s) {
        static const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        // The second group of eight notes in a bar is an octave higher. That needs 16 steps: with
        // `arpDiv` at 2 there are just 8 and the figure stays low. The modulo keeps the pattern
        // within chords of fewer tones.
        int tone = c.tones[pattern[s % 8] % c.tones.size()] + 12 * ((s / 8) % 2);
        double t = t0 + s * bar / steps;
        tr.Add(t, Pluck(NoteHz(tone), 0.6, rng.Next(), 0.6), ((s % 4) - 1.5) * 0.3, 0.30);
      }
    }
    for (int q = 0; q < 4; ++q) {
      double t = t0 + q * beat;
      if (gr.kick4 || q % 2 == 0) tr.Add(t, Kick(), 0.0, 0.9 * gr.drumGain);
      // Beats 2 and 4; the kick has all four, or 1 and 3.
      if (gr.snare && q % 2 == 1) tr.Add(t, Snare(rng.Next()), 0.1, 0.45 * gr.drumGain);
      if (gr.hats) {
        // The longer hat sits between the beats on the right, the shorter and quieter one on the
        // beat to the left.
        tr.Add(t + beat / 2, Hat(rng.Next()), 0.35, 0.25 * gr.drumGain);
        tr.Add(t, Hat(rng.Next(), 0.015), -0.3, 0.12 * gr.drumGain);
      }
    }
  }
}

// A melody as (beat offset, length in beats, midi note; 0 = rest).
struct Note {
  double at, len;
  int midi;
};

// `start` is in seconds while the notes count in beats from there.
void Melody(Track& tr, double bpm, double start, const std::vector<Note>& notes, double gain, bool bell = false) {
  double beat = 60.0 / bpm;
  for (const Note& n : notes) {
    if (!n.midi) continue;
    // Bells ring 0.6 s past their written length; the lead below stops at 92% of it, so that
    // repeated notes stay apart.
    if (bell) tr.Add(start + n.at * beat, Bell(NoteHz(n.midi), n.len * beat + 0.6, 2.0, 1.5, 0.5), 0.15, gain);
    else tr.Add(start + n.at * beat, Lead(NoteHz(n.midi), n.len * beat * 0.92), 0.1, gain);
  }
}

Track TitleMusic() {
  // two bars of pads and arpeggios, four with drums and the melody, then
  // the closing chord: about 17 seconds
  const double bpm = 100, beat = 60.0 / bpm, bar = 4 * beat;
  std::vector<Chord> chords = {Minor(21), Major(17), Major(12), Major(19), Major(17), Major(19)};
  // A bar is 2.4 s, so six bars and 3 s for the closing chord make 17.4 s.
  Track tr(bar * 6 + 3.0);
  Groove intro;
  intro.kick4 = false;
  intro.snare = false;
  intro.hats = false;
  intro.bass8 = false;
  intro.arpDiv = 2;
  intro.padGain = 0.9;
  Arrange(tr, bpm, {chords[0], chords[1]}, intro, 0, 1);
  // A copy of the intro's settings, so the kick stays on beats 1 and 3 and the bass on whole
  // beats.
  Groove full = intro;
  full.snare = true;
  full.hats = true;
  full.arpDiv = 4;
  full.drumGain = 0.7;
  Arrange(tr, bpm, {chords[2], chords[3], chords[4], chords[5]}, full, 2 * bar, 2);
  // the closing A minor chord rings out
  for (int k : {57, 64, 69, 72, 76}) tr.Add(6 * bar, Pad(NoteHz(k), 1.6, 0.05, 0.9), (k % 5 - 2) * 0.25, 0.5);
  tr.Add(6 * bar, Bass(NoteHz(45), 1.2), 0, 0.6);
  tr.Add(6 * bar, Kick(), 0, 0.9);
  tr.Add(6 * bar, Bell(NoteHz(81), 2.8, 3.5, 2.0, 1.0), 0.2, 0.35);
  std::vector<Note> mel = {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 71},  {4, 1.5, 72},
                           {5.5, 0.5, 74}, {6, 1, 76}, {7, 1, 79}, {8, 1.5, 81}, {9.5, 0.5, 79},
                           {10, 1, 77}, {11, 1, 76}, {12, 1, 74}, {13, 1, 74}, {14, 2, 71}};
  // The melody counts its beats from the third bar, where the drums come in.
  Melody(tr, bpm, 2 * bar, mel, 0.32);
  Reverb(tr, 0.35);
  Master(tr, 0.12);
  return tr;
}

Track SpinTrack(int variant) {
  const double bpm = 145, beat = 60.0 / bpm, bar = 4 * beat;
  // Two bars at 145 bpm take 3.31 s; the remaining 0.45 s hold the closing hit, and the fade in
  // Master softens its cut tail.
  Track tr(2 * bar + 0.45);
  std::vector<Chord> chords = variant == 0 ? std::vector<Chord>{Minor(21), Major(17)}
                                           : std::vector<Chord>{Major(12), Major(19)};
  Groove g;
  g.arpDiv = 4;
  g.padGain = 0.45;
  Arrange(tr, bpm, chords, g, 0, 10 + variant);
  std::vector<Note> riff = variant == 0
      ? std::vector<Note>{{0, 0.5, 69}, {0.5, 0.5, 72}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 0.5, 69},
                          {4, 0.5, 72}, {4.5, 0.5, 77}, {5, 0.5, 76}, {5.5, 0.5, 72}, {6, 1.5, 74}}
      : std::vector<Note>{{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 1, 79}, {3, 0.5, 76},
                          {4, 0.5, 74}, {4.5, 0.5, 79}, {5, 0.5, 83}, {5.5, 0.5, 81}, {6, 1.5, 79}};
  Melody(tr, bpm, 0, riff, 0.3);
  // a closing hit as the last reel comes to rest
  int tonic = variant == 0 ? 57 : 60;
  for (int k : {0, 7, 12, 16}) tr.Add(2 * bar, Pluck(NoteHz(tonic + k), 0.6, 90 + k, 0.7), (k - 8) * 0.05, 0.3);
  tr.Add(2 * bar, Kick(), 0, 0.9);
  tr.Add(2 * bar, Noise(0.6, 0.18, 0.9, 17 + variant), 0.1, 0.18);
  Reverb(tr, 0.2);
  Master(tr, 0.13);
  return tr;
}

Track FreeGamesLoop() {
  const double bpm = 128, beat = 60.0 / bpm, bar = 4 * beat;
  std::vector<Chord> chords = {Minor(21), Major(17), Major(12), Major(19), Minor(21), Major(17), Major(19), Major(16)};
  // Exactly eight bars, 15 s at 128 bpm, so the end meets the start on a beat. Changing the number
  // of chords means changing this length too.
  Track tr(bar * 8, true);
  Groove g;
  g.arpDiv = 4;
  g.padGain = 0.6;
  Arrange(tr, bpm, chords, g, 0, 20);
  std::vector<Note> mel = {{0, 1, 76}, {1, 0.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 72}, {4, 1, 72},
                           {5, 0.5, 74}, {5.5, 0.5, 72}, {6, 2, 69}, {8, 1, 67}, {9, 1, 72}, {10, 1, 76},
                           {11, 1, 79}, {12, 3, 74}, {16, 1, 81}, {17, 0.5, 79}, {17.5, 0.5, 77}, {18, 1, 76},
                           {19, 1, 77}, {20, 1, 76}, {21, 1, 74}, {22, 2, 72}, {24, 1, 74}, {25, 1, 76},
                           {26, 1, 79}, {27, 1, 74}, {28, 3, 76}};
  Melody(tr, bpm, 0, mel, 0.28);
  std::vector<Note> sparkle;
  // One high bell on the last half beat of each bar, alternating between notes 88 and 91.
  for (int b = 0; b < 8; ++b) sparkle.push_back({b * 4.0 + 3.5, 0.5, 88 + (b % 2) * 3});
  Melody(tr, bpm, 0, sparkle, 0.12, true);
  Reverb(tr, 0.25);
  Master(tr, 0.13);
  return tr;
}

Track PrizeLoop() {
  const double bpm = 120, beat = 60.0 / bpm, bar = 4 * beat;
  std::vector<Chord> chords = {Major(12), Minor(21), Major(17), Major(19)};
  Track tr(bar * 4, true);
  Groove g;
  g.kick4 = false;
  g.bass8 = false;
  g.arpDiv = 2;
  g.padGain = 0.5;
  g.drumGain = 0.7;
  Arrange(tr, bpm, chords, g, 0, 30);
  std::vector<Note> mel = {{0, 0.5, 79}, {0.5, 0.5, 84}, {1, 1, 83}, {2, 0.5, 79}, {2.5, 0.5, 76}, {3, 1, 79},
                           {4, 0.5, 81}, {4.5, 0.5, 84}, {5, 1, 88}, {6, 1, 84}, {7, 1, 81},
                           {8, 0.5, 77}, {8.5, 0.5, 81}, {9, 1, 84}, {10, 1, 81}, {11, 1, 77},
                           {12, 0.5, 79}, {12.5, 0.5, 83}, {13, 1, 86}, {14, 2, 83}};
  // The last bells ring past the end of the loop and are wrapped to its start by Track::Add.
  Melody(tr, bpm, 0, mel, 0.35, true);
  Reverb(tr, 0.22);
  Master(tr, 0.12);
  return tr;
}

Track ScatterLand() {
  Track tr(1.8);
  // deep impact
  size_t n = static_cast<size_t>(1.2 * kRate);
  std::vector<float> boom(n);
  double ph = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    // Falls from 120 Hz towards 50 Hz, slower than the kick, for a heavier impact.
    ph += kTwoPi * (50 + 70 * std::exp(-t / 0.08)) / kRate;
    boom[i] = static_cast<float>(std::sin(ph) * std::exp(-t / 0.35) * (i + 200 > n ? (n - i) / 200.0 : 1.0));
  }
  tr.Add(0, boom, 0, 0.9);
  int chord[3] = {81, 85, 88};
  // The bells enter 50 ms apart, at 0.02, 0.07 and 0.12 s, from left to right.
  for (int k = 0; k < 3; ++k) tr.Add(0.02 + k * 0.05, Bell(NoteHz(chord[k]), 1.6, 3.5, 2.2, 0.55), (k - 1) * 0.5, 0.35);
  tr.Add(0.0, Noise(0.6, 0.15, 0.9, 77), 0, 0.15);
  Reverb(tr, 0.3);
  Master(tr, 0.11, 0.85);
  return tr;
}

Track FeatureSound() {
  Track tr(1.8);
  size_t n = static_cast<size_t>(1.0 * kRate);
  std::vector<float> sweep(n);
  double ph = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    // Rises by three octaves in one second, from 220 to 1760 Hz, with a slight wobble seven times
    // a second.
    double hz = 220 * std::pow(8.0, t / 1.0) * (1 + 0.02 * std::sin(kTwoPi * 7 * t));
    ph += kTwoPi * hz / kRate;
    double env = std::min(1.0, t / 0.05) * (i + 2000 > n ? (n - i) / 2000.0 : 1.0);
    sweep[i] = static_cast<float>((std::sin(ph) + 0.3 * std::sin(ph * 2)) * env * 0.5);
  }
  tr.Add(0, sweep, -0.2, 0.6);
  int arp[6] = {72, 76, 79, 84, 88, 91};
  for (int k = 0; k < 6; ++k) tr.Add(0.1 + k * 0.11, Bell(NoteHz(arp[k]), 0.9, 2.0, 1.5, 0.35), -0.6 + 0.24 * k, 0.35);
  Reverb(tr, 0.35);
  Master(tr, 0.11, 0.85);
  return tr;
}

Track DrumRoll(bool toms) {
  Track tr(toms ? 1.6 : 1.2);
  if (toms) {
    const double hz[6] = {130, 115, 100, 88, 76, 66};
    // Six falling toms 90 ms apart, moving from left to right and growing louder; the last starts
    // at 0.45 s, just before the final hit at 0.56 s.
    for (int k = 0; k < 6; ++k) tr.Add(k * 0.09, Tom(hz[k]), -0.5 + 0.2 * k, 0.5 + 0.07 * k);
    tr.Add(0.56, Kick(), 0, 1.0);
    tr.Add(0.56, Noise(1.0, 0.35, 0.9, 91), 0.2, 0.35);
  } else {
    // Sixteen strokes 45 ms apart swell from 0.15 to 0.9; the closing hit at 0.72 s falls where
    // the seventeenth would be.
    for (int k = 0; k < 16; ++k) tr.Add(k * 0.045, Snare(200 + k), (k % 2 ? 0.2 : -0.2), 0.15 + 0.05 * k);
    tr.Add(0.72, Kick(), 0, 1.0);
    tr.Add(0.72, Snare(300), 0, 1.0);
  }
  Reverb(tr, 0.2);
  Master(tr, 0.12, 0.9);
  return tr;
}

Track Tick(int midi, double gain) {
  Track tr(0.22);
  tr.Add(0, Bell(NoteHz(midi), 0.2, 4.0, 1.2, 0.06), 0, 1.0);
  // The note number doubles as the noise seed, so each pitch has its own fixed click.
  tr.Add(0, Noise(0.02, 0.004, 0.9, midi), 0, 0.2);
  Master(tr, 0.06 * gain, 0.8);
  return tr;
}

Track Click() {
  Track tr(0.06);
  std::vector<float> v(static_cast<size_t>(0.05 * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = i / kRate;
    v[i] = static_cast<float>(std::sin(kTwoPi * 2400 * t) * std::exp(-t / 0.006));
  }
  tr.Add(0, v, 0, 0.8);
  tr.Add(0, Noise(0.01, 0.002, 0.9, 5), 0, 0.4);
  Master(tr, 0.035, 0.8);
  return tr;
}

Track WinSound(int k) {
  // ten steps up a major pentatonic scale; later steps ring longer and fuller
  static const int scale[10] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
  // `k` has to be 0..9, the size of the table.
  int top = scale[k];
  Track tr(1.0 + k * 0.05);
  // two quick grace notes lead up to the ringing main note
  tr.Add(0.0, Bell(NoteHz(top - 7), 0.3, 2.0, 1.2, 0.09), -0.4, 0.25);
  // The grace notes lie 7 and 3 semitones below the main note: for k = 0 they are 65 and 69,
  // leading to 72.
  tr.Add(0.06, Bell(NoteHz(top - 3), 0.3, 2.0, 1.2, 0.09), 0.0, 0.25);
  tr.Add(0.12, Bell(NoteHz(top), 0.85, 2.0, 1.4, 0.32 + 0.02 * k), 0.3, 0.5);
  tr.Add(0.12, Pluck(NoteHz(top), 0.7, 50 + k * 3, 0.7), -0.3, 0.22);
  // From the fifth step on a quiet bell an octave higher makes the larger wins sparkle.
  if (k >= 4) tr.Add(0.2, Bell(NoteHz(top + 12), 0.6, 3.5, 1.0, 0.2), 0.3, 0.08 + 0.01 * k);
  Reverb(tr, 0.3);
  Master(tr, 0.09 + 0.004 * k, 0.85);
  return tr;
}

Track RespinLoop() {
  // sixteenth pulses climbing over one bar of 120 bpm: loops seamlessly
  const double bpm = 120, beat = 60.0 / bpm;
  Track tr(beat * 4, true);
  // Each group of four starts one chord tone above the last: 57, 60, 64, 69. The jump back to 57
  // falls on the loop's first beat.
  int steps[16] = {57, 60, 64, 69, 60, 64, 69, 72, 64, 69, 72, 76, 69, 72, 76, 81};
  for (int s = 0; s < 16; ++s) {
    std::vector<float> v = Lead(NoteHz(steps[s]), beat / 4 * 0.6);
    tr.Add(s * beat / 4, v, (s % 2 ? 0.4 : -0.4), 0.25);
    tr.Add(s * beat / 4, Pluck(NoteHz(steps[s] + 12), 0.3, 700 + s, 0.8), 0, 0.2);
  }
  for (int q = 0; q < 4; ++q) tr.Add(q * beat, Kick(0.8), 0, 0.7);
  Reverb(tr, 0.2);
  Master(tr, 0.11);
  return tr;
}

}  // namespace

// Turns two channels into a complete Ogg Vorbis stream in memory. The length is taken from `left`,
// so `right` must have at least as many samples. `serial` is stored in the pages and so is part of
// the output bytes.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& left, const std::vector<float>& right, int serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, 44100, 0.45f)) throw std::runtime_error("vorbis encoder set-up failed");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Zorvane");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  std::vector<uint8_t> out;
  auto writePage = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  {
    ogg_packet header, comm, code;
    // A Vorbis stream opens with these three packets. Flushing them out below makes the audio
    // start on a page of its own, as the format requires.
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) writePage(og);
  }
  const size_t chunk = 4096;
  size_t pos = 0, n = left.size();
  bool eos = false;
  while (!eos) {
    size_t count = std::min(chunk, n - pos);
    if (count == 0) {
      // Writing zero samples tells the encoder that the input has ended; it then releases its last
      // blocks and marks the final packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(count));
      std::memcpy(buf[0], &left[pos], count * sizeof(float));
      std::memcpy(buf[1], &right[pos], count * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(count));
      pos += count;
    }
    // The encoder works in overlapping blocks, so one chunk may yield none or several; all that
    // are ready must be taken before more is written.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        ogg_page og;
        while (ogg_stream_pageout(&os, &og)) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // pageout holds back part-filled pages, so the rest is flushed at the end. Setting `eos`
    // afterwards ends the loop even if no page carried the mark.
    if (count == 0 && !eos) {
      ogg_page og;
      while (ogg_stream_flush(&os, &og)) {
        writePage(og);
        if (ogg_page_eos(&og)) eos = true;
      }
      eos = true;
    }
  }
  // The stream, block and analysis states go first and the info last, since the analysis state
  // refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

void AddSoundJobs(std::vector<Job>& jobs) {
  auto add = [&](const char* path, auto make) {
    jobs.push_back([path, make](Sink& s) {
      // The sound is made when the job runs, on a worker thread, not when it is registered. The
      // captured path is a bare pointer, so it has to be a string literal.
      Track t = make();
      uint32_t h = 2166136261u;  // a fixed stream serial per file keeps the bytes stable
      for (const char* p = path; *p; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
      // Clearing the top bit keeps the serial from becoming negative.
      int serial = static_cast<int>(h & 0x7fffffff);
      s.File(path, EncodeVorbis(t.l, t.r, serial));
    });
  };
  add("Sound/intro.ogg", [] { return TitleMusic(); });
  add("Sound/back02.ogg", [] { return FreeGamesLoop(); });
  add("Sound/backmini.ogg", [] { return PrizeLoop(); });
  add("Sound/back011.ogg", [] { return SpinTrack(0); });
  add("Sound/back012.ogg", [] { return SpinTrack(1); });
  add("Sound/Planet.ogg", [] { return ScatterLand(); });
  add("Sound/Planet2.ogg", [] { return FeatureSound(); });
  add("Sound/Trommel3.ogg", [] { return DrumRoll(false); });
  add("Sound/Trommel4.ogg", [] { return DrumRoll(true); });
  add("Sound/ExtraWalze.ogg", [] { return RespinLoop(); });
  add("Sound/klick.ogg", [] { return Click(); });
  jobs.push_back([](Sink& s) {
    // The pitch falls as the file number rises: Leiter1 is the highest, Leiter4 the lowest.
    const int pitch[4] = {88, 84, 79, 72};
    for (int k = 0; k < 4; ++k) {
      Track t = Tick(pitch[k], 1.0);
      std::string path = "Sound/Leiter" + std::to_string(k + 1) + ".ogg";
      s.File(path, EncodeVorbis(t.l, t.r, 4100 + k));
    }
  });
  jobs.push_back([](Sink& s) {
    for (int k = 0; k < 10; ++k) {
      Track t = WinSound(k);
      char path[64];
      // Padded to two digits and counted from one: k = 0 is Gewinn01 and k = 9 is Gewinn10.
      std::snprintf(path, sizeof path, "Sound/Gewinn%02d.ogg", k + 1);
      s.File(path, EncodeVorbis(t.l, t.r, 2300 + k));
    }
  });
}

}  // namespace zv::assetgen
