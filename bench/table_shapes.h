// The tables users write, by shape: how many keys, how long, over how many distinct
// bytes, with or without the case rule, and the two UTF-8 script tables. Shared by the
// scan benchmark, the differential test and the fuzz target, so all three cover the same
// ground. Everything is generated from a seed.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/evaluation_table.h"
#include "engine/text.h"

namespace tableshapes {

enum class Script { Bytes, Hebrew, Greek };

struct Shape {
  std::size_t keys = 0;
  std::size_t minLength = 1, maxLength = 1;
  std::size_t distinctBytes = 0;
  bool caseSensitive = false;
  Script script = Script::Bytes;
};

struct Generated {
  std::vector<std::string> keys, values;
  std::string alphabet;  // the bytes the keys are made of
  bool exists = true;    // false: no table has this shape (too few keys for the bytes...)
};

// Bytes in the order the alphabets take them: for a table that ignores case the small
// letters first (every key holds one), for one that keeps case capitals and small
// letters in turn; then digits and signs, bytes from 0x80 up, the remaining letters and
// the control bytes.
inline std::string ByteOrder(bool caseSensitive) {
  std::string order;
  for (char c = 'a'; c <= 'z'; ++c) {
    if (caseSensitive) order += static_cast<char>(c - 'a' + 'A');
    order += c;
  }
  for (int c = 0x21; c <= 0x7E; ++c)
    if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z')) order += static_cast<char>(c);
  for (int c = 0x80; c <= 0xFF; ++c) order += static_cast<char>(c);
  if (!caseSensitive)
    for (char c = 'A'; c <= 'Z'; ++c) order += c;
  for (int c = 0; c <= 0x20; ++c) order += static_cast<char>(c);
  order += '\x7F';
  return order;
}

inline std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Hebrew letters alef to tav, the final forms at their base letters' values.
inline std::vector<std::pair<char32_t, int>> HebrewLetters() {
  static const int values[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  20,  20,  30, 40,
                               40, 50, 50, 60, 70, 80, 80, 90, 90, 100, 200, 300, 400};
  // U+05D0..U+05EA: the finals (kaf, mem, nun, pe, tsadi) stand before their base forms.
  std::vector<std::pair<char32_t, int>> letters;
  for (char32_t c = 0x05D0; c <= 0x05EA; ++c) letters.push_back({c, values[c - 0x05D0]});
  return letters;
}

// Greek small and capital letters with final sigma and the archaic numerals, at their
// isopsephy values.
inline std::vector<std::pair<char32_t, int>> GreekLetters() {
  std::vector<std::pair<char32_t, int>> letters;
  static const int small[] = {1,  2,  3,  4,   5,   7,   8,   9,   10,  20,  30,  40, 50,
                              60, 70, 80, 100, 200, 200, 300, 400, 500, 600, 700, 800};
  // U+03B1..U+03C9 (U+03C2 final sigma at sigma's value); capitals 0x20 lower, without
  // U+03A2, which is unassigned.
  for (char32_t c = 0x03B1; c <= 0x03C9; ++c) {
    const int v = small[c - 0x03B1];
    letters.push_back({c, v});
    if (c != 0x03C2) letters.push_back({c - 0x20, v});
  }
  const std::pair<char32_t, int> archaic[] = {
      {0x03DC, 6}, {0x03DA, 6}, {0x03DE, 90}, {0x03D8, 90}, {0x03E0, 900}};
  for (auto [capital, v] : archaic) {
    letters.push_back({capital, v});
    letters.push_back({capital + 1, v});
  }
  return letters;
}

inline Generated Generate(const Shape& shape, unsigned seed) {
  Generated g;
  std::mt19937 rng(seed);
  if (shape.script != Script::Bytes) {
    for (auto [c, v] : shape.script == Script::Hebrew ? HebrewLetters() : GreekLetters()) {
      g.keys.push_back(Utf8(c));
      g.values.push_back(std::to_string(v));
      for (char b : g.keys.back())
        if (g.alphabet.find(b) == std::string::npos) g.alphabet += b;
    }
    return g;
  }
  g.alphabet = ByteOrder(shape.caseSensitive).substr(0, shape.distinctBytes);
  const std::size_t d = g.alphabet.size();
  std::size_t letters = 0;  // the small letters lead an alphabet that ignores case
  while (letters < d && g.alphabet[letters] >= 'a' && g.alphabet[letters] <= 'z') ++letters;
  // How many keys the lengths and bytes allow at all; a table must also be able to use
  // every byte.
  double room = 0;
  for (std::size_t l = shape.minLength; l <= shape.maxLength; ++l)
    room += std::pow(static_cast<double>(d), static_cast<double>(l));
  if (d != shape.distinctBytes || room < 1.5 * static_cast<double>(shape.keys) ||
      shape.keys * shape.maxLength < d || (!shape.caseSensitive && letters == 0)) {
    g.exists = false;
    return g;
  }
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  std::uniform_int_distribution<std::size_t> length(shape.minLength, shape.maxLength);
  std::uniform_int_distribution<int> value(1, 999);
  std::set<std::string> seen;
  std::size_t cover = 0;  // the next byte every key must yet use
  // Past this many tries the lengths and bytes hold too few distinct spellings.
  std::size_t tries = 50 * shape.keys;
  while (g.keys.size() < shape.keys) {
    if (--tries == 0) {
      g.exists = false;
      return g;
    }
    std::string key(length(rng), ' ');
    for (char& c : key) c = g.alphabet[cover < d ? cover++ % d : pick(d)];
    if (!shape.caseSensitive) {
      // Keep a small letter in every key, so the table ignores case.
      bool small = false;
      for (char c : key) small |= c >= 'a' && c <= 'z';
      if (!small) key[pick(key.size())] = g.alphabet[pick(letters)];
    }
    std::string folded = key;
    if (!shape.caseSensitive)
      for (char& c : folded) c = engine::AsciiUpper(c);
    if (!seen.insert(folded).second) continue;
    g.keys.push_back(key);
    g.values.push_back(std::to_string(value(rng)));
  }
  if (shape.caseSensitive) {
    // A capital or sign key sets the case rule; make sure one is there.
    bool any = false;
    for (const std::string& k : g.keys) {
      bool small = false;
      for (char c : k) small |= c >= 'a' && c <= 'z';
      any |= !small;
    }
    if (!any) g.keys.back() = std::string(1, g.alphabet[0]) + g.keys.back().substr(1);
  }
  return g;
}

// Texts of 255 bytes as users would scan under the table: runs of keys and of the
// table's bytes, separated by blanks.
inline std::vector<std::string> Texts(const Generated& g, std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    std::string s;
    while (s.size() < 255) {
      if (!s.empty()) s += ' ';
      const std::size_t parts = 1 + pick(4);
      for (std::size_t p = 0; p < parts; ++p)
        if (pick(4) != 0 && !g.keys.empty())
          s += g.keys[pick(g.keys.size())];
        else
          s += g.alphabet[pick(g.alphabet.size())];
    }
    s.resize(255);
    texts.push_back(s);
  }
  return texts;
}

// What the table turned out to be, as the benchmark prints it.
inline std::string Describe(const engine::EvaluationTable& table, Script script) {
  std::size_t shortest = 255, longest = 0;
  std::array<bool, 256> used{};
  for (const std::string& k : table.TableKeys()) {
    shortest = std::min(shortest, k.size());
    longest = std::max(longest, k.size());
    for (char c : k) used[static_cast<unsigned char>(c)] = true;
  }
  const auto bytes = static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
  char text[120];
  std::snprintf(text, sizeof text, "%s%zu keys, %zu-%zu B, %zu bytes, %s",
                script == Script::Hebrew  ? "Hebrew UTF-8, "
                : script == Script::Greek ? "Greek UTF-8, "
                                          : "",
                table.TableKeys().size(), shortest, longest, bytes,
                table.CaseSensitive() ? "case" : "no case");
  return text;
}

// The matrix: every count, length range, byte count and case rule that a table can have,
// then the script tables.
inline std::vector<Shape> Matrix() {
  std::vector<Shape> shapes;
  for (unsigned keys : {26u, 300u, 3000u, 16368u})
    for (unsigned maxLength : {2u, 4u, 8u})
      for (unsigned bytes : {20u, 60u, 120u, 250u})
        for (bool caseSensitive : {false, true})
          shapes.push_back({keys, 1, maxLength, bytes, caseSensitive, Script::Bytes});
  shapes.push_back({27, 2, 2, 0, true, Script::Hebrew});
  shapes.push_back({59, 2, 2, 0, true, Script::Greek});
  return shapes;
}

}  // namespace tableshapes
