#pragma once
namespace ks {

struct Presenter;

// Run state 3, then the front end started in the presenter's place; a missing front end brings
// up programFilesPrompt (Esc there ends the program).
[[noreturn]] void returnToFrontEnd(Presenter& p);

}  // namespace ks
