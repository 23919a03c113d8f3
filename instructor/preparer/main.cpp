#include "instructor/preparer/preparer.h"
#include "platform/backends/terminal/terminal_main.h"

int main() { return ks::runInTerminal(ks::runPreparer); }
