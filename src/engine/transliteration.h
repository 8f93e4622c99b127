// Hebrew and Greek script spelled as the entry pads spell it, for the 8-bit tables
// (hebrew.tab, greek.tab and their like), whose keys are those spellings.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The spelling of one decomposed character: "Sh" for shin, "K." for final kaf, " " for the
// maqaf, "alpha " for alpha or Alpha; an empty spelling for a sign that does not count
// (Hebrew points and cantillation, sof pasuq, paseq, geresh, gershayim, and the combining
// accents and breathings of Greek); nullopt for any other character. Precomposed
// characters (U+1F00 ff., Hebrew presentation forms) are the caller's to decompose first.
std::optional<std::string_view> Transliterate(char32_t c);

}  // namespace engine
