#pragma once
// For harnesses that run the whole presenter on the headless PC: good program files on drive A,
// and a run bounded in the keys it looks for and the time it lets pass.
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backends/headless/headless_pc.h"
#include "platform/program_end.h"
#include "presenter/core/presenter.h"
#include "shared/handover_record.h"
#include "tests/fuzz/fuzz_input.h"

namespace ks::fuzz {

// The keyboard of the run: the headless one, with a bound on how long the program may keep the
// virtual clock running or keep looking for keys without waiting for one.
class BoundedKeyboard : public Keyboard {
 public:
  BoundedKeyboard(Keyboard& keys, VirtualClock& clock) : keys_(keys), clock_(clock) {}
  std::optional<std::string> poll() override {
    check();
    return keys_.poll();
  }
  std::optional<std::string> wait(std::optional<std::chrono::milliseconds> timeout) override {
    check();
    return keys_.wait(timeout);
  }
  std::optional<std::string> takeTypedAhead() override {
    check();
    return keys_.takeTypedAhead();
  }
  std::optional<std::string> waitWith(InputLine& line, std::optional<std::chrono::milliseconds> timeout) override {
    check();
    return keys_.waitWith(line, timeout);
  }
  void flush() override { keys_.flush(); }

 private:
  void check() {
    require(++looks_ < 100'000);
    require(clock_.steady() < std::chrono::hours(6));
  }
  Keyboard& keys_;
  VirtualClock& clock_;
  long looks_ = 0;
};

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// vars2 from the record, a ks.vid of the numbers 1 to 56 and a KSMENU.EXE, on drive A.
inline void writeProgramFiles(HeadlessPc& machine, const HandoverRecord& record) {
  writeHandoverFile(machine.pc().dos, "A:vars2", record);
  std::string table;
  for (int n = 1; n <= 56; ++n) table += std::to_string(n) + (n % 28 == 0 ? "\r\n" : ",");
  writeBytes(machine.drive('A') / "ks.vid", table);
  writeBytes(machine.drive('A') / "KSMENU.EXE", "menu");
}

// The presenter on the machine's scripted keys, until the script runs out, the program ends or
// it starts the front end.
inline void runPresenterBounded(HeadlessPc& machine) {
  Pc& base = machine.pc();
  BoundedKeyboard keys(base.keyboard, machine.clock());
  Pc pc{base.config, base.console, keys, base.clock, base.speaker, base.dos, base.bios, base.starter, base.serial, base.random};
  try {
    runPresenter(pc);
    require(false);  // the presenter never returns: it ends or starts the front end
  } catch (const ScriptExhausted&) {
  } catch (const ProgramEnd&) {
  } catch (const ProgramStarted&) {
  }
}

}  // namespace ks::fuzz
