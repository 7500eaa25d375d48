// heft_soundgen OUTPUT_DIR: writes the game's sounds as 16-bit mono WAV files. Everything is made
// from code (oscillators, envelopes, filtered noise) and is the same on every build. The two music
// tracks and the whoosh are loops: what rings past the end is folded back onto the start, so they
// repeat without a seam.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

using namespace soundgen;

namespace {

struct Chord {
  int root;               // MIDI note of the bass
  std::vector<int> tones; // MIDI notes of the pad
};

// Menu music: a relaxed 90 bpm loop of 8 bars — soft triangle pads, a round sine bass and a
// pentatonic tune, with a quiet shaker on the off-beats.
std::vector<float> menuMusic() {
  const double beat = 60.0 / 90.0, bar = 4 * beat;
  Track t(8 * bar, /*wrap=*/true);
  Noise noise(90);
  const Chord chords[8] = {
      {36, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 65, 69}}, {43, {59, 62, 67, 69}},
      {36, {60, 64, 67, 71}}, {40, {59, 62, 64, 67}}, {41, {57, 60, 65, 69}}, {43, {59, 62, 65, 67}},
  };
  // (beat in bar, length in beats, MIDI note) — C major pentatonic.
  struct M { double at, len; int note; };
  const std::vector<M> tune[8] = {
      {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 74}},
      {{0, 1, 76}, {1, 1, 79}, {2, 2, 76}},
      {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 72}},
      {{0, 2, 74}, {2, 1, 71}, {3, 1, 74}},
      {{0, 1.5, 79}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 76}},
      {{0, 1, 79}, {1, 1, 81}, {2, 2, 79}},
      {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 76}},
      {{0, 3, 72}, {3, 1, 74}},
  };
  for (int b = 0; b < 8; ++b) {
    const double t0 = b * bar;
    for (int tone : chords[b].tones)
      t.addNote({.start = t0, .length = bar - 0.2, .freq = midi(tone), .amp = 0.045f, .wave = Wave::Triangle,
                 .attack = 0.35, .decay = 0, .release = 0.7});
    t.addNote({.start = t0, .length = 1.6 * beat, .freq = midi(chords[b].root), .amp = 0.26f, .wave = Wave::Sine,
               .attack = 0.02, .decay = 1.2, .release = 0.2});
    t.addNote({.start = t0 + 2 * beat, .length = 1.6 * beat, .freq = midi(chords[b].root + 7), .amp = 0.2f,
               .wave = Wave::Sine, .attack = 0.02, .decay = 1.2, .release = 0.2});
    for (const M& m : tune[b])
      t.addNote({.start = t0 + m.at * beat, .length = m.len * beat * 0.9, .freq = midi(m.note), .amp = 0.11f,
                 .wave = Wave::Sine, .attack = 0.015, .decay = 0.7, .release = 0.18, .harmonic2 = 0.2f});
    for (int e = 0; e < 4; ++e)
      t.addNoiseHit(t0 + (e + 0.5) * beat, 0.08, 7000, 1.2, 0.05f, 0.025, noise);
  }
  t.normalize(0.55f);
  return t.samples();
}

// Play music: livelier, 120 bpm, 8 bars in A minor — a round kick, a soft snare, ticking hats,
// a plucked bass in eighths, a sine arpeggio and a short lead.
std::vector<float> playMusic() {
  const double beat = 0.5, bar = 4 * beat;
  Track t(8 * bar, /*wrap=*/true);
  Noise noise(120);
  const Chord chords[8] = {
      {45, {69, 72, 76}}, {41, {69, 72, 77}}, {48, {67, 72, 76}}, {43, {67, 71, 74}},
      {45, {69, 72, 76}}, {41, {69, 72, 77}}, {48, {67, 72, 76}}, {40, {68, 71, 76}},
  };
  struct M { double at, len; int note; };
  const std::vector<M> lead[8] = {
      {{0, 0.5, 81}, {0.5, 0.5, 79}, {1, 1, 76}, {2.5, 0.5, 76}, {3, 1, 79}},
      {{0, 1, 77}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 2, 72}},
      {{0, 0.5, 79}, {0.5, 0.5, 76}, {1, 1, 72}, {2.5, 0.5, 74}, {3, 1, 76}},
      {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 2, 74}},
      {{0, 0.5, 81}, {0.5, 0.5, 83}, {1, 1, 84}, {2.5, 0.5, 83}, {3, 1, 81}},
      {{0, 1, 77}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 2, 77}},
      {{0, 0.5, 79}, {0.5, 0.5, 76}, {1, 1, 72}, {2, 1, 76}, {3, 1, 79}},
      {{0, 2, 80}, {2, 2, 76}},
  };
  for (int b = 0; b < 8; ++b) {
    const double t0 = b * bar;
    for (int q = 0; q < 4; ++q) {
      const double at = t0 + q * beat;
      t.addNote({.start = at, .length = 0.1, .freq = 130, .amp = 0.55f, .wave = Wave::Sine, .attack = 0.002,
                 .decay = 0.09, .release = 0.06, .glideTo = 45});
      if (q % 2 == 1) {
        t.addNoiseHit(at, 0.2, 1500, 1.1, 0.2f, 0.05, noise);
        t.addNote({.start = at, .length = 0.05, .freq = 210, .amp = 0.12f, .wave = Wave::Sine, .attack = 0.002,
                   .decay = 0.04, .release = 0.04});
      }
    }
    for (int e = 0; e < 8; ++e) {
      const double at = t0 + e * beat / 2;
      t.addNoiseHit(at, 0.05, 9000, 1.5, e % 2 ? 0.09f : 0.05f, 0.012, noise);
      const int root = chords[b].root + (e == 6 ? 12 : 0);
      t.addNote({.start = at, .length = 0.16, .freq = midi(root), .amp = 0.2f, .wave = Wave::Triangle,
                 .attack = 0.004, .decay = 0.18, .release = 0.04});
    }
    for (int s = 0; s < 16; ++s) {
      const auto& tones = chords[b].tones;
      const int pattern[4] = {0, 1, 2, 1};
      t.addNote({.start = t0 + s * beat / 4, .length = 0.08, .freq = midi(tones[size_t(pattern[s % 4])] + 12),
                 .amp = 0.035f, .wave = Wave::Sine, .attack = 0.003, .decay = 0.09, .release = 0.05});
    }
    for (const M& m : lead[b])
      t.addNote({.start = t0 + m.at * beat, .length = m.len * beat * 0.85, .freq = midi(m.note), .amp = 0.075f,
                 .wave = Wave::SoftSquare, .attack = 0.01, .decay = 0.5, .release = 0.08});
  }
  t.normalize(0.6f);
  return t.samples();
}

// Turning whoosh: an airy band of noise that swells twice per loop. The noise band is made a bit
// longer than the loop and its overhang is cross-faded into the start, so the join is seamless.
std::vector<float> turnWhoosh() {
  const double seconds = 1.6;
  const size_t n = size_t(seconds * kRate), fade = size_t(0.25 * kRate), warm = 4096;
  Noise noise(7);
  // Two stages per band: a soft, rounded hiss rather than a bright one.
  BandPass low(650, 0.8), low2(650, 0.8), high(1400, 1.0), high2(1400, 1.0);
  std::vector<float> raw(warm + n + fade);
  for (float& s : raw) {
    const float w = noise.next();
    s = 0.7f * low2.process(low.process(w)) + 0.4f * high2.process(high.process(w));
  }
  std::vector<float> x(raw.begin() + warm, raw.end());
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    float v = x[i];
    if (i < fade) {
      const float a = float(i) / float(fade);  // equal-power: the two noises are unrelated
      v = x[i] * std::sqrt(a) + x[n + i] * std::sqrt(1 - a);
    }
    const double t = double(i) / kRate;
    const double swell = 0.65 + 0.35 * std::sin(2 * 3.14159265358979 * t * 2 / seconds);
    out[i] = float(v * swell);
  }
  Track t(0, false);
  t.samples() = out;
  t.normalize(0.45f);
  return t.samples();
}

// Collision: a low wooden thud — a falling sine body, a hollow partial and a short knock.
std::vector<float> collisionThud() {
  Track t(0.4, false);
  Noise noise(3);
  t.addNote({.start = 0, .length = 0.18, .freq = 150, .amp = 0.7f, .wave = Wave::Sine, .attack = 0.002,
             .decay = 0.09, .release = 0.2, .glideTo = 70});
  t.addNote({.start = 0, .length = 0.06, .freq = 330, .amp = 0.2f, .wave = Wave::Sine, .attack = 0.001,
             .decay = 0.03, .release = 0.05});
  t.addNoiseHit(0, 0.08, 500, 1.4, 0.5f, 0.012, noise);
  t.normalize(0.8f);
  t.fadeEnds(0.001, 0.05);
  return t.samples();
}

// Death: a descending three-note sting (E, C, A), the last held and wavering a little.
std::vector<float> deathSting() {
  Track t(1.5, false);
  const int notes[3] = {76, 72, 69};
  for (int i = 0; i < 3; ++i) {
    const bool last = i == 2;
    for (int oct : {0, -12})
      t.addNote({.start = i * 0.24, .length = last ? 0.55 : 0.2, .freq = midi(notes[i] + oct),
                 .amp = oct ? 0.18f : 0.3f, .wave = oct ? Wave::Sine : Wave::Triangle, .attack = 0.012,
                 .decay = last ? 0.6 : 0.3, .release = last ? 0.5 : 0.08, .harmonic2 = oct ? 0.f : 0.1f});
  }
  t.normalize(0.7f);
  t.fadeEnds(0.002, 0.1);
  return t.samples();
}

// Click: a short, soft tick.
std::vector<float> buttonClick() {
  Track t(0.06, false);
  Noise noise(11);
  t.addNote({.start = 0, .length = 0.01, .freq = 1800, .amp = 0.5f, .wave = Wave::Sine, .attack = 0.0008,
             .decay = 0.008, .release = 0.02});
  t.addNoiseHit(0, 0.02, 3500, 2.0, 0.25f, 0.004, noise);
  t.normalize(0.5f);
  t.fadeEnds(0.0005, 0.01);
  return t.samples();
}

// Coin: a bright two-note chime (B then E, a fourth up) with a bell-like overtone.
std::vector<float> coinChime() {
  Track t(0.7, false);
  t.addNote({.start = 0, .length = 0.07, .freq = midi(83), .amp = 0.35f, .wave = Wave::Sine, .attack = 0.002,
             .decay = 0.15, .release = 0.05, .harmonic2 = 0.25f});
  t.addNote({.start = 0.08, .length = 0.25, .freq = midi(88), .amp = 0.4f, .wave = Wave::Sine, .attack = 0.002,
             .decay = 0.25, .release = 0.3, .harmonic2 = 0.3f});
  t.normalize(0.6f);
  t.fadeEnds(0.001, 0.05);
  return t.samples();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: heft_soundgen OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct Sound {
    const char* name;
    std::function<std::vector<float>()> make;
  } sounds[] = {
      {"menu_music", menuMusic},       {"play_music", playMusic},   {"turn_whoosh", turnWhoosh},
      {"collision_thud", collisionThud}, {"death_sting", deathSting}, {"button_click", buttonClick},
      {"coin_chime", coinChime},
  };
  for (const Sound& s : sounds) {
    std::string error;
    const auto samples = s.make();
    if (!writeWav((dir / (std::string(s.name) + ".wav")).string(), samples, error)) {
      std::fprintf(stderr, "heft_soundgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
