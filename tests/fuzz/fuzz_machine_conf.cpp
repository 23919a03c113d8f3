// Any text as machine.conf: a machine, or a ConfigError naming the file and a line of it.
#include <string>

#include "platform/machine/machine_config.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = ks::fuzz::textOf(data, size);
  try {
    const ks::MachineConfig config = ks::parseMachineConfig(text, "/machine");
    ks::fuzz::require(config.drives.size() == 26);
    ks::fuzz::require(config.currentDrive >= 'A' && config.currentDrive <= 'Z');
  } catch (const ks::ConfigError& error) {
    const std::string_view message = error.what();
    ks::fuzz::require(message.starts_with("/machine/machine.conf:"));
  }
  return 0;
}
