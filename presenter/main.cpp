#include "platform/backends/terminal/terminal_main.h"
#include "presenter/core/presenter.h"

int main() { return ks::runInTerminal(ks::runPresenter); }
