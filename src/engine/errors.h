// The one error type the engine throws for failures a command does not foresee; the
// windows show what() in the application's error box.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The messages of the platform, built in one place so every window shows the same words.
std::string InvalidIntegerMessage(
    std::string_view valueText);                             // ''%s'' is not a valid integer value
std::string CannotOpenMessage(std::string_view fileName);    // Cannot open file %s
std::string CannotCreateMessage(std::string_view fileName);  // Cannot create file %s
// The same with the system's reason on a second line, when there is one.
std::string CannotCreateMessage(std::string_view fileName, std::string_view reason);
inline constexpr const char* kListIndexOutOfBounds = "List index out of bounds";
inline constexpr const char* kTextGreaterThan32K = "Text greater than 32K";

}  // namespace engine
