#include "instructor/reporter/reporter.h"
#include "platform/backends/terminal/terminal_main.h"

int main() { return ks::runInTerminal(ks::runReporter); }
