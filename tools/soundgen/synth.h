#pragma once
// Small synthesis kit for the sound generator: oscillators, envelopes, a few filters and a mono
// buffer that can wrap notes around its end, so that loops join without a seam.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

/// Deterministic noise, so every build makes the same files.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  /// White noise in [-1, 1].
  float next();

 private:
  uint32_t s_;
};

enum class Wave { Sine, Triangle, SoftSquare };

/// One note: an oscillator shaped by an attack and an exponential decay, with an optional
/// release at the end of its length.
struct Note {
  double start = 0;      // seconds
  double length = 0.5;   // seconds until the release starts
  double freq = 440;
  float amp = 0.3f;
  Wave wave = Wave::Sine;
  double attack = 0.01;
  double decay = 0;      // time constant of the exponential fall while held (0: sustained)
  double release = 0.1;
  double glideTo = 0;    // end frequency of a pitch slide over the note (0: none)
  float harmonic2 = 0;   // amount of the octave above, for brightness
};

/// A mono sample buffer in floats.
class Track {
 public:
  /// `wrap`: what goes past the end continues at the start (loops).
  Track(double seconds, bool wrap);
  size_t size() const { return samples_.size(); }
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }

  void add(size_t i, float v);
  void addNote(const Note& n);
  /// A burst of noise through a band-pass, fading with time constant `decay`.
  void addNoiseHit(double start, double length, double centreHz, double q, float amp, double decay, Noise& noise);
  /// Scales so that the loudest sample is `peak`.
  void normalize(float peak);
  /// Short fades at both ends (for one-shots).
  void fadeEnds(double inSeconds, double outSeconds);

 private:
  std::vector<float> samples_;
  bool wrap_;
};

/// Band-pass biquad (constant peak gain).
class BandPass {
 public:
  BandPass(double centreHz, double q);
  float process(float x);

 private:
  double b0_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Frequency of a note name's semitone offset from A4 (440 Hz).
double semitone(int fromA4);
/// Frequency of a MIDI note number.
double midi(int note);

/// Writes 16-bit mono PCM. False with a message on failure.
bool writeWav(const std::string& path, const std::vector<float>& samples, std::string& error);

}  // namespace soundgen
