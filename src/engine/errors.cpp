/*
 * Builds the wording of number and file errors as plain strings; throwing or showing them is left
 * to the caller.
 */
#include "engine/errors.h"

namespace engine {

std::string InvalidIntegerMessage(std::string_view valueText) {
  std::string m = "''";
  m.append(valueText);
  m += "'' is not a valid integer value";
  return m;
}

std::string CannotOpenMessage(std::string_view fileName) {
  return "Cannot open file " + std::string(fileName);
}

std::string CannotCreateMessage(std::string_view fileName) {
  return "Cannot create file " + std::string(fileName);
}

std::string CannotCreateMessage(std::string_view fileName, std::string_view reason) {
  std::string m = CannotCreateMessage(fileName);
  // Without a reason the message stays one line, with no trailing line feed.
  if (!reason.empty()) {
    m += '\n';
    m.append(reason);
  }
  return m;
}

}  // namespace engine
