#include "shell/application.h"

int main(int argc, char** argv) {
  return shell::RunApplication(argc, argv);
}
