#include "engine/transliteration.h"

#include <array>

namespace engine {

namespace {

// U+05D0 alef .. U+05EA tav, finals in their Unicode places.
constexpr std::array<std::string_view, 27> kHebrew = {
    "A", "B",  "G", "D", "H", "V",  "Z", "Ch",  "T",  "Y", "K.", "K",  "L", "M.",
    "M", "N.", "N", "S", "O", "P.", "P", "Tz.", "Tz", "Q", "R",  "Sh", "Th"};

// U+03B1 alpha .. U+03C9 omega; U+03C2 is the final sigma.
constexpr std::array<std::string_view, 25> kGreek = {
    "alpha ", "beta ",   "gamma ",   "delta ", "epsilon ", "zeta ",    "eta ",  "theta ", "iot ",
    "kappa ", "lambda ", "mu ",      "nu ",    "xisigma ", "omicron ", "pi ",   "rho ",   "sigma ",
    "sigma ", "tau ",    "upsilon ", "phi ",   "chi ",     "psi ",     "omega "};

bool IsHebrewPoint(char32_t c) {
  // Cantillation U+0591-U+05AF and the points up to U+05C7, except the letters' signs
  // that are punctuation (maqaf U+05BE, paseq U+05C0, sof pasuq U+05C3, nun hafukha U+05C6).
  return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 ||
         c == 0x05C5 || c == 0x05C7;
}

}  // namespace

std::optional<std::string_view> Transliterate(char32_t c) {
  if (c >= 0x05D0 && c <= 0x05EA) return kHebrew[c - 0x05D0];
  if (c == 0x05BE) return " ";  // maqaf joins words
  if (IsHebrewPoint(c) || c == 0x05C0 || c == 0x05C3 || c == 0x05C6 || c == 0x05F3 || c == 0x05F4)
    return std::string_view();
  if (c >= 0x03B1 && c <= 0x03C9) return kGreek[c - 0x03B1];
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return kGreek[c - 0x0391];
  switch (c) {
    case 0x03F2:  // lunate sigma
    case 0x03F9:
      return "sigma ";
    case 0x03DC:
    case 0x03DD:
      return "digamma ";
    case 0x03DA:
    case 0x03DB:
      return "stigma ";
    case 0x03DE:
    case 0x03DF:
    case 0x03D8:  // archaic koppa
    case 0x03D9:
      return "koppa ";
    case 0x03E0:
    case 0x03E1:
      return "sampi ";
    default:
      break;
  }
  // Greek accents, breathings and the iota subscript, as canonical decomposition leaves
  // them.
  if (c >= 0x0300 && c <= 0x036F) return std::string_view();
  return std::nullopt;
}

}  // namespace engine
