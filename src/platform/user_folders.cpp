/*
 * Works out the user's folders in two steps: currentUserEnvironment reads the process's variables
 * into a plain value, and the folder functions derive their paths from that value alone.
 * homeFolder picks and cleans the home, and both XDG folders fall back on it. cleanPath works on
 * the text and never asks the disk, while temporaryFolder goes on to resolve links there.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/file_names.h"

namespace platform {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> PasswordDatabaseHome() {
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit, and its figure is only a first guess, so the loop
  // below may still enlarge the buffer.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE: the entry did not fit. The buffer doubles, 1024 to 2048 and on, and the search gives
    // up once it holds 1 MiB.
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // An unknown user can come back as no error and a null found. pw_dir points into buffer, hence
    // the copy.
    if (error != 0 || !found || !found->pw_dir) return std::nullopt;
    return std::string(found->pw_dir);
  }
}

bool Empty(const std::optional<std::string>& value) {
  return !value || value->empty();
}

// The variable when it names an absolute folder; the base directory rules ignore any other.
std::string XdgFolder(const std::optional<std::string>& variable,
                      const UserEnvironment& environment, std::string_view underHome) {
  if (variable && variable->starts_with('/')) return *variable;
  return engine::JoinPath(homeFolder(environment), underHome);
}

}  // namespace

UserEnvironment currentUserEnvironment() {
  UserEnvironment environment;
  environment.home = Variable("HOME");
  environment.xdgDataHome = Variable("XDG_DATA_HOME");
  environment.xdgConfigHome = Variable("XDG_CONFIG_HOME");
  if (Empty(environment.home)) environment.passwordHome = PasswordDatabaseHome();
  return environment;
}

std::string homeFolder(const UserEnvironment& environment) {
  if (!Empty(environment.home)) return cleanPath(*environment.home);
  if (!Empty(environment.passwordHome)) return cleanPath(*environment.passwordHome);
  return "/";
}

std::string genericDataFolder(const UserEnvironment& environment) {
  return XdgFolder(environment.xdgDataHome, environment, ".local/share");
}

std::string configFolder(const UserEnvironment& environment) {
  return XdgFolder(environment.xdgConfigHome, environment, ".config");
}

std::string cleanPath(std::string_view path) {
  if (path.empty()) return {};
  const bool absolute = path.front() == '/';
  std::vector<std::string_view> components;
  std::size_t leadingUp = 0;  // ".." with nothing before it to take off; Qt keeps it, "/.." too
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    // The last component has no slash after it; npos + 1 would wrap to 0, take nothing off and
    // loop for ever.
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (component.empty() || component == ".") continue;
    if (component != "..") {
      components.push_back(component);
    } else if (!components.empty()) {
      components.pop_back();
    } else {
      ++leadingUp;
    }
  }
  std::string clean = absolute ? "/" : "";
  // A ".." is counted only while no name is kept, so all of them belong in front: "a/../../b"
  // gives "../b".
  components.insert(components.begin(), leadingUp, "..");
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) clean += '/';
    clean += components[i];
  }
  return clean.empty() ? "." : clean;
}

std::string temporaryFolder(const char* tmpdir) {
  const std::string folder = cleanPath(tmpdir && *tmpdir ? tmpdir : "/tmp");
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (!resolved) return {};
  std::string canonical(resolved);
  std::free(resolved);
  return canonical;
}

// "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
std::string completeBaseName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

}  // namespace platform
