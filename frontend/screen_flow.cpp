#include "frontend/lesson_chooser.h"
#include "screens/prompts.h"
#include "frontend/registration.h"
#include "frontend/screens.h"
#include "frontend/start_up.h"
#include "shared/run_state.h"

namespace ks {
namespace {

enum class Screen { Opening, MainMenu, Title };

// Where the student enters: back at the menu after a sibling program, at the title screen after
// a lesson, at the opening screen otherwise.
Screen firstScreen(FrontEnd& frontEnd) {
  switch (runStateByte(frontEnd.pc.bios)) {
    case RUN_STATE_MAIN_MENU:
      return Screen::MainMenu;
    case RUN_STATE_LESSON_OVER:
      setRunStateByte(frontEnd.pc.bios, RUN_STATE_MAIN_MENU);
      return Screen::Title;
    default:
      return Screen::Opening;
  }
}

// Enter on the title screen: the lesson chooser, and the presenter once a lesson is accepted.
// A student who gives up comes back to the title screen.
Screen takeLesson(FrontEnd& frontEnd) {
  chooseLesson(frontEnd);
  if (!frontEnd.prompt.backOut) startPresenter(frontEnd);
  return Screen::Title;
}

}  // namespace

void runScreens(FrontEnd& frontEnd) {
  const PromptContext& prompt = frontEnd.prompt;
  Screen screen = firstScreen(frontEnd);
  for (;;) {
    switch (screen) {
      case Screen::Opening:
        showOpeningScreen(frontEnd);
        if (prompt.backOut) endProgram(frontEnd, true);
        screen = Screen::MainMenu;
        break;
      case Screen::MainMenu:
        showMainMenu(frontEnd);
        screen = prompt.fkey == 9 ? Screen::Opening : Screen::Title;
        break;
      case Screen::Title:
        showTitleScreen(frontEnd);
        screen = prompt.fkey == 9 ? Screen::MainMenu : takeLesson(frontEnd);
        break;
    }
  }
}

}  // namespace ks
