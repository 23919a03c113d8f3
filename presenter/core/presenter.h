#pragma once
// KSPLAY, the presenter: runs one lesson frame by frame. Presenter is the program's whole state,
// one struct for each of its subsystems; every routine of the presenter reads and sets it.
#include "platform/pc.h"
#include "presenter/presenter.h"
#include "presenter/chain/chain_state.h"
#include "presenter/core/answer_editor.h"
#include "presenter/core/answer_entry.h"
#include "presenter/core/continue_prompt.h"
#include "presenter/core/flow_state.h"
#include "presenter/core/frame_cycle.h"
#include "presenter/core/frame_display.h"
#include "presenter/core/keys.h"
#include "presenter/core/lesson_counters.h"
#include "presenter/core/lesson_file.h"
#include "presenter/core/lesson_index.h"
#include "presenter/core/lesson_names.h"
#include "presenter/core/loader.h"
#include "presenter/core/review_history.h"
#include "presenter/core/screen_layout.h"
#include "presenter/core/status_line.h"
#include "presenter/demo/demo_state.h"
#include "presenter/graphics/graphics.h"
#include "presenter/questions/question_state.h"
#include "presenter/records/error_handlers.h"
#include "presenter/records/lesson_summary.h"
#include "presenter/records/prompts.h"
#include "presenter/records/student_record_state.h"
#include "presenter/video/video_state.h"
#include "shared/handover_record.h"
#include "shared/video_disc_table.h"

namespace ks {

struct Presenter {
  explicit Presenter(Pc& machine) : pc(machine) {}

  Pc& pc;
  HandoverRecord handover;         // vars2, field by field
  VideoDiscTable videoDiscTable;   // ks.vid
  LessonNames names;
  ScreenLayout screen;
  LessonIndex index;
  LessonFile lessonFile;
  Loader loader;
  FrameDisplay display;
  FrameCycle cycle;
  ReviewHistory history;
  AnswerEditor editor;
  AnswerEntry entry;
  FlowState flow;
  KeyState keys;
  StatusLine status;
  Statistics stats;
  ContinuePrompt continuePrompt;
  QuestionState question;
  LessonSummary summary;
  StudentRecordState studentRecord;
  PromptState prompts;
  DemoState demo;
  ChainState chain;
  GraphicsSettings graphics;
  VideoState video;
  ErrorRecovery errors;

  // lessonRecordLength, the W of every width rule.
  int recordLength() const { return index.lessonRecordLength; }
  FrameSlot& shownSlot() { return loader.slot(loader.showSlot); }
  const FrameSlot& shownSlot() const { return loader.slot(loader.showSlot); }
};

}  // namespace ks
