// The command line's entry point in numoria-cli.so, which main() opens when it has arguments.
#include "cli/command_line.h"
#include "platform/program_location.h"

extern "C" __attribute__((visibility("default"))) int numoria_run_command_line(int argc,
                                                                               char** argv) {
  return cli::RunCommandLine(argc, argv, platform::currentProgramLocation());
}
