#include "frontend/front_end.h"
#include "platform/backends/terminal/terminal_main.h"

int main() { return ks::runInTerminal(ks::runFrontEnd); }
