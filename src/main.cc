// Wires the real platform into the program and runs it.
#include "platform/end_signals.h"
#include "shell/main_application.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  platform::InstallEndSignals();
  shell::SetInteractivePhase(&shell::RunInteractivePhase);
  shell::RunProgram(argc, argv);
}
