// The user's folders as the file system names them. Qt's QStandardPaths and QDir decode the
// environment as UTF-8, so a HOME of other bytes (Latin-1 "/home/jos\xe9") would name another
// folder; these take the bytes, by the rules QStandardPaths follows on Linux.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The variables the folders come from; nullopt for one that is unset.
struct UserEnvironment {
  std::optional<std::string> home;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> xdgConfigHome;
  // The home folder in the password database: asked for only when HOME is unset or empty.
  std::optional<std::string> passwordHome;
};

// This process's environment.
UserEnvironment currentUserEnvironment();

// $HOME, cleaned as QDir::homePath cleans it; the password database's folder when HOME is
// unset or empty (Qt would take "/"), "/" when that has none either.
std::string homeFolder(const UserEnvironment& environment);
// QStandardPaths::GenericDataLocation: $XDG_DATA_HOME when it is absolute, else
// <home>/.local/share.
std::string genericDataFolder(const UserEnvironment& environment);
// QStandardPaths::ConfigLocation: $XDG_CONFIG_HOME when it is absolute, else <home>/.config.
std::string configFolder(const UserEnvironment& environment);

// QDir::cleanPath on bytes: no "." and no empty component, ".." taken off against the one
// before it (one with none before it stays, as in Qt), no "/" at the end.
std::string cleanPath(std::string_view path);

// QDir::tempPath on bytes for this TMPDIR (nullptr when unset): the folder with its links
// resolved, empty when it does not exist.
std::string temporaryFolder(const char* tmpdir);

// QFileInfo::completeBaseName on bytes: the file name without its last ".suffix".
std::string completeBaseName(std::string_view fileName);

}  // namespace platform
