/*
 * Turns text into typed values and numbers back into text without consulting the locale for
 * numbers. The numeric overloads go through number, and the vector ones split their text with vec
 * and pass each part to number. A failed numeric, boolean or vector parse returns false and leaves
 * the caller's output as it was.
 */
#include "game/toolkit/helpers/parse.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

namespace Tolva::Helpers {
namespace {

// Returns a view into the same characters, so the caller's text must outlive it. The casts are
// needed because isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <class T>
bool number(std::string_view text, T& out) {
  text = trim(text);
  // from_chars does not accept a leading plus sign, so it is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Both checks matter: ec reports text that is no number or is out of range, and end catches
  // leftovers, such as ".5" when "1.5" is read as an int.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

template <int N>
bool vec(std::string_view text, float* out) {
  text = trim(text);
  if (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') || (text.front() == '[' && text.back() == ']')))
    text = text.substr(1, text.size() - 2);
  // One semicolon anywhere makes it the separator, so "1,5;2" splits into "1,5" and "2" and then
  // fails on the comma.
  const char sep = text.find(';') != std::string_view::npos ? ';' : ',';
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t p = text.find(sep, start);
    parts.push_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  // Empty parts are counted too: "1,2," has three parts and is refused for a Vec2.
  if (int(parts.size()) != N) return false;
  float v[N];
  for (int i = 0; i < N; ++i)
    if (!number(parts[size_t(i)], v[i])) return false;
  // Copied only after every part has parsed, so out is never half written.
  for (int i = 0; i < N; ++i) out[i] = v[i];
  return true;
}

}  // namespace

bool TryParse(std::string_view text, int& out) { return number(text, out); }
bool TryParse(std::string_view text, float& out) { return number(text, out); }
bool TryParse(std::string_view text, double& out) { return number(text, out); }
bool TryParse(std::string_view text, std::string& out) {
  // Text is taken as it stands, surrounding spaces included.
  out = std::string(text);
  return true;
}

bool TryParse(std::string_view text, bool& out) {
  text = trim(text);
  std::string low;
  for (char c : text) low += char(std::tolower(static_cast<unsigned char>(c)));
  if (low == "true" || low == "1") out = true;
  else if (low == "false" || low == "0") out = false;
  else return false;
  return true;
}

bool TryParse(std::string_view text, heft::Vec2& out) {
  float v[2];
  if (!vec<2>(text, v)) return false;
  out = {v[0], v[1]};
  return true;
}

bool TryParse(std::string_view text, heft::Vec3& out) {
  float v[3];
  if (!vec<3>(text, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

std::string FormatFloat(double value) {
  char buf[64];
  // Without a precision, to_chars writes the shortest form that reads back as the same double,
  // which fits well within 64 characters.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace Tolva::Helpers
