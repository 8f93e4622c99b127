// The settings file through every read the program makes and a write: reads never crash,
// and a written key reads back while the other keys keep their values.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/file_io.h"
#include "platform/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/numoria.INI";
  if (!engine::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size)))
    return 0;
  platform::ProfileFile ini(path);
  std::string table = ini.ReadString("Tables", "Last Table", "simple.tab");
  std::string wdb = ini.ReadString("Tables", "Last WDB", "simple.wdb");
  std::string style = ini.ReadString("Options", "Style", "Extended");
  ini.ReadInteger("Options", "Add Word on Calc", 0);
  std::int32_t hints = ini.ReadInteger("Options", "Show Hints", 0);
  if (table.size() > 255 || wdb.size() > 255 || style.size() > 255) std::abort();

  if (!ini.WriteString("Options", "Style", "Calculator")) std::abort();
  if (ini.ReadString("Options", "Style", "") != "Calculator") std::abort();
  if (ini.ReadString("Tables", "Last Table", "simple.tab") != table) std::abort();
  if (ini.ReadInteger("Options", "Show Hints", 0) != hints) std::abort();
  return 0;
}
