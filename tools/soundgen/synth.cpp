/*
 * Synthesis runs through Track: notes and noise hits are computed sample by sample and mixed by
 * add(), which alone decides what happens past the end of the buffer. Levelling and end fades work
 * on the finished mix, so they come after all the notes, and writeWav then turns the floats into a
 * 16-bit file. Noise and BandPass carry state from sample to sample, so the order of calls shapes
 * the output.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;

float Noise::next() {
  // Xorshift would stay at zero forever from a zero state, which is why the constructor swaps seed
  // 0 for 1.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return float(s_) / 2147483648.f - 1.f;
}

// Rounding keeps loop lengths exact: 8 bars at 90 bpm come to 940800 samples, where truncation
// could lose one.
Track::Track(double seconds, bool wrap) : samples_(size_t(std::llround(seconds * kRate)), 0.f), wrap_(wrap) {}

void Track::add(size_t i, float v) {
  if (i >= samples_.size()) {
    // The empty check also guards the modulo below against zero.
    if (!wrap_ || samples_.empty()) return;
    i %= samples_.size();
  }
  samples_[i] += v;
}

namespace {
double oscillator(Wave w, double phase) {
  switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    case Wave::Triangle: {
      double p = phase - std::floor(phase);
      // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    case Wave::SoftSquare: return std::tanh(2.5 * std::sin(2 * kPi * phase)) / std::tanh(2.5);
  }
  return 0;
}
}  // namespace

void Track::addNote(const Note& n) {
  const size_t first = size_t(std::llround(n.start * kRate));
  const size_t count = size_t((n.length + n.release) * kRate);
  double phase = 0, phase2 = 0;
  for (size_t k = 0; k < count; ++k) {
    const double t = double(k) / kRate;
    double env = t < n.attack ? t / n.attack : 1.0;
    if (n.decay > 0) env *= std::exp(-std::max(0.0, t - n.attack) / n.decay);
    // Scales whatever level the decay has left, so the release starts without a jump.
    if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / n.release);
    double f = n.freq;
    // The slide is geometric: from 130 to 45 Hz it passes about 76 Hz halfway.
    if (n.glideTo > 0) f = n.freq * std::pow(n.glideTo / n.freq, std::min(1.0, t / (n.length + n.release)));
    // Phase is accumulated, not computed as f * t, so a changing frequency leaves no jumps in the
    // wave.
    phase += f / kRate;
    phase2 += 2 * f / kRate;
    double v = oscillator(n.wave, phase);
    if (n.harmonic2 > 0) v += n.harmonic2 * std::sin(2 * kPi * phase2);
    add(first + k, float(n.amp * env * v));
  }
}

void Track::addNoiseHit(double start, double length, double centreHz, double q, float amp, double decay, Noise& noise) {
  BandPass bp(centreHz, q);
  const size_t first = size_t(std::llround(start * kRate));
  const size_t count = size_t(length * kRate);
  for (size_t k = 0; k < count; ++k) {
    const double t = double(k) / kRate;
    // The 2 ms ramp softens the onset.
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
    add(first + k, float(amp * env * bp.process(noise.next())));
  }
}

void Track::normalize(float peak) {
  float m = 0;
  for (float s : samples_) m = std::max(m, std::fabs(s));
  // A silent track stays as it is, avoiding a division by zero.
  if (m <= 0) return;
  for (float& s : samples_) s *= peak / m;
}

void Track::fadeEnds(double inSeconds, double outSeconds) {
  const size_t in = std::min(samples_.size(), size_t(inSeconds * kRate));
  const size_t out = std::min(samples_.size(), size_t(outSeconds * kRate));
  for (size_t i = 0; i < in; ++i) samples_[i] *= float(i) / float(in);
  for (size_t i = 0; i < out; ++i) samples_[samples_.size() - 1 - i] *= float(i) / float(out);
}

BandPass::BandPass(double centreHz, double q) {
  const double w = 2 * kPi * centreHz / kRate;
  const double alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  // The middle feed-forward coefficient of this filter is zero, so process() has no x1_ term.
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(w) / a0;
  a2_ = (1 - alpha) / a0;
}

float BandPass::process(float x) {
  const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values must be shifted first, or x1_ would be lost.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

double semitone(int fromA4) { return 440.0 * std::pow(2.0, fromA4 / 12.0); }
double midi(int note) { return semitone(note - 69); }

namespace {
void put16(std::FILE* f, uint16_t v) {
  // Low byte first, as WAV requires, whatever the host's byte order.
  unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, std::string& error) {
  // Written beside the target and renamed at the end, so a failed write leaves an existing file at
  // `path` intact.
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    error = "cannot write " + tmp;
    return false;
  }
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, dataBytes);
  // Clamping comes first because a sample beyond 1 would not fit in int16_t.
  for (float s : samples) put16(f, uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f))));
  const bool ok = std::ferror(f) == 0;
  // fclose flushes buffered data and can itself fail; testing it first also closes the file after
  // an earlier error.
  if (std::fclose(f) != 0 || !ok) {
    error = "write failed: " + tmp;
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace soundgen
