// The most bytes a text file may hold to be edited or used as a pad layout: what the list
// editor takes, so whatever it shows can be written and loaded again.
#pragma once

#include <cstddef>

namespace platform {

inline constexpr std::size_t kMaxTextFileBytes = 32758;

}  // namespace platform
