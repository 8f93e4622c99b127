/*
 * Gathers lines into a vector of views, so the caller's bytes must outlive it.
 */
#include "engine/lines.h"

namespace engine {

std::vector<Line> LinesOf(std::string_view bytes) {
  std::vector<Line> lines;
  ForEachLineBreak(bytes, [&](const Line& line) { lines.push_back(line); });
  return lines;
}

}  // namespace engine
