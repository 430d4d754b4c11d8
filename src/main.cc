// Wires the real platform into the program and runs it.
#include "platform/process.h"

int main() { platform::EndProgram(0); }
