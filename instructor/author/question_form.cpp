/*
 * Edits a question, true/false or matching frame as a list of named fields, each standing for one
 * numbered line of the frame. The list is built from the frame's type, and a loop draws a page of
 * it, reads a key and passes the field pointed at to the action for that key. What an action
 * returns as text is shown at the next draw and then dropped. Targets and Advanced lines typed by
 * hand are checked before they are stored, while those picked from a list are not. Testing an
 * answer runs the presenter's judge on a copy and leaves the frame alone.
 */
#include "instructor/author/question_form.h"

#include <algorithm>
#include <array>

#include "instructor/author/author.h"
#include "platform/keyboard.h"
#include "instructor/common/instructor_program.h"
#include "platform/error.h"
#include "presenter/frame_view.h"
#include "presenter/judge.h"
#include "screens/keys.h"
#include "screens/number_input.h"
#include "screens/screen_writing.h"

namespace ks {
namespace {

constexpr int FIRST_ROW = 3;
// Fields and chooser entries take rows 3 to 21 at most. Row 22 is left for a matching frame's
// summary, and rows 23 and 24 are for typing and notices.
constexpr int PAGE_ROWS = 19;
constexpr int EDIT_ROW = 23;

// A feedback block is lines base + 1 to base + 8.
struct BlockPart {
  std::string_view name;
  FieldUse use;
};
// The position in this table is the line's place in the block, so the order must not change:
// "highlight" is base + 1, "go to" is base + 4 and "text 3" is base + 8.
constexpr std::array<BlockPart, 8> BLOCK_PARTS = {{{"highlight", FieldUse::Text},
                                                   {"tune", FieldUse::Tune},
                                                   {"Advanced", FieldUse::Advanced},
                                                   {"go to", FieldUse::Target},
                                                   {"finish", FieldUse::Text},
                                                   {"text 1", FieldUse::Text},
                                                   {"text 2", FieldUse::Text},
                                                   {"text 3", FieldUse::Text}}};

// The targets the presenter knows besides the lesson's labels.
constexpr std::array<std::string_view, 5> OWN_TARGETS = {"end", "return", "rt", "demo", "cycle"};

// The key picks the kind and the extension picks the files to list. Only the prefix and the file's
// base name end up in the stored line.
struct AdvancedKind {
  char key;
  std::string_view prefix;
  std::string_view extension;
  std::string_view name;
};
constexpr std::array<AdvancedKind, 3> ADVANCED_KINDS = {{{'G', "G:", ".KSG", "pictures"},
                                                         {'V', "V:", ".KSV", "video"},
                                                         {'B', "b:", ".EXE", "course programs"}}};

void addBlock(std::vector<FormField>& fields, std::string_view block, int base) {
  for (std::size_t i = 0; i < BLOCK_PARTS.size(); ++i)
    fields.push_back({std::string(block) + ": " + std::string(BLOCK_PARTS[i].name), base + 1 + static_cast<int>(i),
                      BLOCK_PARTS[i].use});
}

void addHints(std::vector<FormField>& fields, std::string_view kind, int first) {
  for (int hint = 0; hint < HINTS_PER_KIND; ++hint)
    for (int line = 0; line < HINT_LINES; ++line)
      fields.push_back({std::string(kind) + " " + std::to_string(hint + 1) + ", line " + std::to_string(line + 1),
                        first + hint * HINT_LINES + line});
}

std::vector<FormField> questionFields() {
  std::vector<FormField> fields;
  for (int line = RIGHT_ANSWER_FIRST_LINE; line <= RIGHT_ANSWER_LAST_LINE; ++line)
    fields.push_back({"Right answer " + std::to_string(line - RIGHT_ANSWER_FIRST_LINE + 1), line});
  addBlock(fields, "Right", RIGHT_BLOCK);
  // Counts from 1, as wrongAnswerLine and wrongAnswerBlock do. Each answer is listed right above
  // the feedback that belongs to it.
  for (int m = 1; m <= ANTICIPATED_WRONG_LINES; ++m) {
    const std::string name = "Wrong " + std::to_string(m);
    fields.push_back({name + ": answer", wrongAnswerLine(m)});
    addBlock(fields, name, wrongAnswerBlock(m));
  }
  addBlock(fields, "Final", FINAL_BLOCK);
  addHints(fields, "Hint", REQUESTED_HINT_LINE);
  addHints(fields, "Automatic hint", AUTOMATIC_HINT_LINE);
  fields.push_back({"Delete characters", DELETE_LIST_LINE});
  // This line and the two after it are the ones the flags form switches between "y" and empty;
  // here their text is typed as it is to stand.
  fields.push_back({"Keep blanks", KEEP_BLANKS_LINE});
  fields.push_back({"Keep case", KEEP_CASE_LINE});
  fields.push_back({"Not counted (any text)", NOT_COUNTED_LINE});
  return fields;
}

// One Wrong block serves here, where a question frame has a block for each anticipated answer and
// a Final one. The form offers no automatic hints for this type.
std::vector<FormField> trueFalseFields() {
  std::vector<FormField> fields = {{"True is right (set)", TRUE_FALSE_KEY_LINE},
                                   {"False is right (set)", TRUE_FALSE_DEFECT_LINE}};
  addBlock(fields, "Right", RIGHT_BLOCK);
  addBlock(fields, "Wrong", WRONG_BLOCK);
  addHints(fields, "Hint", REQUESTED_HINT_LINE);
  return fields;
}

std::vector<FormField> matchingFields() {
  std::vector<FormField> fields;
  for (int item = 1; item <= MAX_MATCHING_ITEMS; ++item)
    fields.push_back({"Item " + std::to_string(item) + ": letter", MATCHING_KEY_FIRST_LINE + item - 1});
  fields.push_back({"Pass mark", PASS_MARK_LINE});
  fields.push_back({"Ranking (set)", RANKING_LINE});
  // The same line is the keep case flag in the other answer frames. Here it holds a letter, which
  // matchingSummary gives to highestLetterOf.
  fields.push_back({"Highest letter", KEEP_CASE_LINE});
  fields.push_back({"Show right letters (set)", CORRECT_ANSWERS_LINE});
  fields.push_back({"Keep blanks", KEEP_BLANKS_LINE});
  addBlock(fields, "Right", RIGHT_BLOCK);
  addBlock(fields, "Wrong", WRONG_BLOCK);
  return fields;
}

bool optionSet(const AuthorLesson& lesson, int option) {
  // The first record with the number settles it, even if a later one repeats the number. An option
  // without a record counts as not set.
  for (const lesson::RecordStatement& record : lesson.options)
    if (record.number == option) return isSet(record.text);
  return false;
}

struct FormLayout {
  std::size_t nameWidth;
  std::size_t textWidth;
};

// The 4 is two columns before the name, one blank after it and the last column left free: 80
// columns leave 52 for the text, 40 leave 12.
FormLayout formLayout(const Author& a) {
  constexpr std::size_t NAME_WIDTH = 24;
  return {NAME_WIDTH, static_cast<std::size_t>(screenColumns(a)) - NAME_WIDTH - 4};
}

// All ten labels are written each time, so a key the caller leaves out goes blank and no label of
// an earlier screen stays behind.
void functionKeys(Author& a, const std::array<std::string_view, 10>& labels) {
  for (std::size_t k = 0; k < labels.size(); ++k) a.prompt.fkeyLabels[k] = labels[k];
  functionKeyLine(a, LabelSpacing::Packed);
}

void clearRow(Author& a, int row) { writeAt(a, row, 1, std::string(static_cast<std::size_t>(screenColumns(a) - 1), ' ')); }

// How the presenter takes a matching frame's items: the run of key letters, the letters an entry
// may use, and a key letter set past the end of the run, which counts for nothing.
std::string matchingSummary(const AuthorFrame& frame) {
  std::array<std::string, MAX_MATCHING_ITEMS> keyLines;
  for (int item = 1; item <= MAX_MATCHING_ITEMS; ++item)
    keyLines[static_cast<std::size_t>(item - 1)] = frame.line(MATCHING_KEY_FIRST_LINE + item - 1);
  const std::string key = matchingKeyOf(keyLines);
  const int items = static_cast<int>(key.size());
  std::string text = std::to_string(items) + (items == 1 ? " item" : " items");
  if (items > 0) {
    text += ", key";
    for (char letter : key) text += std::string(" ") + letter;
  }
  text += ", letters a to " + std::string(1, highestLetterOf(frame.line(KEEP_CASE_LINE), items));
  // Item items + 1 is the gap that ended the run, so the first letter that can be stranded is at
  // items + 2. With a, b, nothing, d the run is 2, the search starts at 4 and item 4 is named.
  // Only the first such item is reported.
  for (int item = items + 2; item <= MAX_MATCHING_ITEMS; ++item)
    if (isSet(keyLines[static_cast<std::size_t>(item - 1)]))
      return text + "; item " + std::to_string(item) + " after a gap does not count";
  return text + ".";
}

// The rows a notice takes when it is wrapped to the screen's width.
int noticeRows(const Author& a, std::string_view notice) {
  // drawForm counts rows with this before it places anything, because a long notice pushes up what
  // stands above it.
  return static_cast<int>(wrappedLines({std::string(notice)}, static_cast<std::size_t>(screenColumns(a) - 1)).size());
}

// The form's rows; the keys that act on the field pointed at are offered with it, and what the
// last key did stands on the edit row until the next one.
void drawForm(Author& a, const AuthorFrame& frame, const std::vector<FormField>& fields, int pointer, int frameNumber,
              std::string_view notice) {
  clearScreen(a);
  a.pc.console.locate(1, 1);
  writeIn(a, a.brightForeground, "Frame " + std::to_string(frameNumber) + ", " + std::string(frameKindName(frame.type)) + ": its form");
  setColours(a, a.settings.foregroundColour);
  const FormLayout layout = formLayout(a);
  // From the bottom up: the notice on the edit rows and the rows above them that it needs, a
  // matching frame's summary above it, and the fields above both, never under them.
  const int noticeTop = notice.empty() ? EDIT_ROW : EDIT_ROW + 2 - std::max(2, noticeRows(a, notice));
  // A notice of one or two rows starts at row 23, so the summary ends at 22. One of four rows
  // starts at 21, and the summary then ends at 20.
  const int summaryLast = std::min(EDIT_ROW - 1, noticeTop - 1);
  int fieldsLast = std::min(FIRST_ROW + PAGE_ROWS - 1, noticeTop - 1);
  if (frame.type == lesson::MATCHING_FRAME)
    fieldsLast = std::min(fieldsLast, summaryLast - std::max(1, noticeRows(a, matchingSummary(frame))));
  // At least one row, so the division below cannot be by zero and the field pointed at has a
  // place. If the summary ends at row 20 and takes two rows, the fields end at 18 and 16 of them
  // fit.
  const int rows = std::max(1, fieldsLast - FIRST_ROW + 1);
  // Whole division gives the page that holds the pointer: field 20 with 16 rows gives a page from
  // 16, so it stands on row 7. It is worked out at each draw because a notice can change the
  // number of rows.
  const int pageStart = pointer / rows * rows;
  for (int i = pageStart; i < static_cast<int>(fields.size()) && i < pageStart + rows; ++i) {
    const FormField& field = fields[static_cast<std::size_t>(i)];
    const int row = FIRST_ROW + i - pageStart;
    writeAt(a, row, 1, std::string(i == pointer ? 1 : 0, '\x10'));
    writeAt(a, row, 3, fitted(field.name, layout.nameWidth) + " " + fitted(frame.line(field.line), layout.textWidth));
  }
  if (frame.type == lesson::MATCHING_FRAME) writeNotice(a, summaryLast, matchingSummary(frame), 1, FIRST_ROW + rows);
  if (!notice.empty()) writeNotice(a, EDIT_ROW + 1, notice, 2, FIRST_ROW + rows);
  // The labels follow the same conditions as the key branches in editForm, so a change to one
  // needs the same change in the other.
  const FieldUse use = fields[static_cast<std::size_t>(pointer)].use;
  functionKeys(a, {"Edit", frame.type == lesson::QUESTION_FRAME ? "Test" : "", use == FieldUse::Tune ? "Play" : "",
                   use == FieldUse::Advanced || use == FieldUse::Target ? "Choose" : "", "", "", "", "", "", "Done"});
}

void clearEditRows(Author& a) {
  for (int row = EDIT_ROW; row <= EDIT_ROW + 1; ++row) clearRow(a, row);
}

// A hand-typed target or Advanced line that the presenter would stumble over is said, and kept
// only when the instructor says so: the problem below the fields (on the rows it needs above
// the last, only when it needs more than two), the question on the last row.
bool keptDespite(Author& a, const std::optional<std::string>& problem) {
  if (!problem) return true;
  clearEditRows(a);
  // The top row the notice took is kept, because a long one can reach above the edit rows and has
  // to be wiped from there.
  const int first = writeNotice(a, EDIT_ROW, *problem, 2, FIRST_ROW);
  clearRow(a, EDIT_ROW + 1);
  a.pc.console.locate(EDIT_ROW + 1, 1);
  write(a, "Keep it all the same? Press ");
  writeIn(a, a.brightForeground, "Y");
  writeIn(a, a.settings.foregroundColour, " for yes, any other key for no.");
  readAuthorKey(a);
  // Anything but a plain Y is a no, Esc included.
  const bool keep = !a.prompt.extended && a.prompt.keyCode == 'Y';
  // Field rows that a long notice covered are left blank here and come back when editForm draws
  // again.
  for (int row = first; row <= EDIT_ROW + 1; ++row) clearRow(a, row);
  return keep;
}

// Every change this form makes to a frame goes through here. Writing the same text again is passed
// over, so that it does not mark the lesson as changed.
void setField(Author& a, AuthorFrame& frame, const FormField& field, const std::string& text) {
  if (text == frame.line(field.line)) return;
  frame.setLine(field.line, text);
  a.changed = true;
}

void editField(Author& a, AuthorFrame& frame, const FormField& field) {
  clearEditRows(a);
  writeAt(a, EDIT_ROW, 1, field.name + " (line " + std::to_string(field.line) + "), Esc keeps it:");
  a.pc.console.locate(EDIT_ROW + 1, 1);
  const std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(a.lesson.lineLength()),
                                                 static_cast<std::size_t>(screenColumns(a) - 2));
  const std::optional<std::string> text = typeLine(a, room);
  // No value leaves the line as it was, while an empty text goes on and clears it. A text equal to
  // the stored one returns before the checks, so a target kept once despite its problem is not
  // asked about again.
  if (!text || *text == frame.line(field.line)) return;
  // The check comes before the line is written, so a no leaves the old text in place. A field of
  // any other use is stored without a question.
  if (field.use == FieldUse::Target && !keptDespite(a, targetProblem(a.lesson, *text))) return;
  if (field.use == FieldUse::Advanced && !keptDespite(a, advancedProblem(a, *text))) return;
  setField(a, frame, field, *text);
}

void testAnswer(Author& a, const AuthorFrame& frame) {
  clearEditRows(a);
  writeAt(a, EDIT_ROW, 1, "An answer to judge:");
  a.pc.console.locate(EDIT_ROW + 1, 1);
  const std::optional<std::string> answer = typeLine(a, static_cast<std::size_t>(screenColumns(a) - 2));
  if (!answer) return;
  clearEditRows(a);
  writeAt(a, EDIT_ROW, 1, "\"" + *answer + "\": " + judgementText(judgeTypedAnswer(a.lesson, frame, *answer)));
  writeAt(a, EDIT_ROW + 1, 1, "");
  pressEnterLine(a);
  // The wait is needed because editForm clears the screen as soon as this returns, and the verdict
  // would be gone before it was read.
  waitForEnter(a);
}

// The tune as the student hears it: the presenter's own reading of the line, on the speaker.
std::string playTune(Author& a, const std::string& line) {
  // Only a line of the Tune kind goes on to the speaker's play. The text returned in each case
  // becomes the notice of the next draw.
  switch (musicLineKind(line)) {
    case MusicLineKind::Beep: a.pc.speaker.beep(); return "A beep mark: the student hears a beep, music on or off.";
    case MusicLineKind::Nothing: return "Not a tune: nothing plays (a tune starts with a letter).";
    case MusicLineKind::Tune: break;
  }
  // A tune the speaker turns down with a SystemError ends as a notice, so one bad line does not
  // throw the instructor out of the form.
  try {
    a.pc.speaker.play(line);
  } catch (const SystemError&) {
    return "The student sees \"Oops!  Error in the music!\" instead.";
  }
  return "Played as the student hears it while music is on.";
}

// A list to point at, a page of rows at a time; the entry chosen, or none for Esc.
std::optional<std::size_t> chooseEntry(Author& a, std::string_view title, const std::vector<std::string>& entries) {
  // Callers pass at least one entry. With none, last would be -1 and Enter would still return 0,
  // an index to nothing.
  const int last = static_cast<int>(entries.size()) - 1;
  int pointer = 0;
  for (;;) {
    clearScreen(a);
    a.pc.console.locate(1, 1);
    writeIn(a, a.brightForeground, std::string(title));
    setColours(a, a.settings.foregroundColour);
    // Pointer 25 gives 25 / 19 * 19 = 19, so entries 19 to 37 are shown and the one pointed at
    // stands on row 9.
    const int pageStart = pointer / PAGE_ROWS * PAGE_ROWS;
    for (int i = pageStart; i <= last && i < pageStart + PAGE_ROWS; ++i)
      writeAt(a, FIRST_ROW + i - pageStart, 1,
              std::string(i == pointer ? "\x10 " : "  ") + fitted(entries[static_cast<std::size_t>(i)], static_cast<std::size_t>(screenColumns(a) - 4)));
    writeNotice(a, EDIT_ROW + 1, "Enter takes the one pointed at; Esc goes back.", 2, EDIT_ROW);
    functionKeys(a, {});
    readAuthorKey(a);
    const int code = a.prompt.keyCode;
    const bool extended = a.prompt.extended;
    // Moves stop at the ends and do not wrap round: with 30 entries, Page Down from 25 goes to 29.
    if (extended && code == scan::UP) pointer = std::max(0, pointer - 1);
    else if (extended && code == scan::DOWN) pointer = std::min(last, pointer + 1);
    else if (extended && code == scan::PAGE_UP) pointer = std::max(0, pointer - PAGE_ROWS);
    else if (extended && code == scan::PAGE_DOWN) pointer = std::min(last, pointer + PAGE_ROWS);
    else if (code == key::ENTER) return static_cast<std::size_t>(pointer);
    else if (code == key::ESC) return std::nullopt;
    else beep(a);
  }
}

// The lesson's labels, then the presenter's own end and return.
std::string chooseTarget(Author& a, AuthorFrame& frame, const FormField& field) {
  // The two lists run in step: entries is what is shown, fitted to columns, and targets holds the
  // full label at the same index. Whatever is added to one must be added to the other in the same
  // order.
  std::vector<std::string> targets, entries;
  for (std::size_t i = 0; i < a.lesson.frames.size(); ++i) {
    const AuthorFrame& labelled = a.lesson.frames[i];
    // Unlabelled frames are left out, so an index into these lists is not a frame's index. The
    // frame number shown is therefore taken from i.
    if (labelled.label.empty()) continue;
    targets.push_back(labelled.label);
    entries.push_back(fitted(labelled.label, 16) + "frame " + std::to_string(i + 1) + ", " + std::string(frameKindName(labelled.type)));
  }
  targets.insert(targets.end(), {"end", "return"});
  entries.insert(entries.end(), {fitted("end", 16) + "the end of the lesson", fitted("return", 16) + "back to where the last jump came from"});
  const std::optional<std::size_t> chosen = chooseEntry(a, field.name + ": which label?", entries);
  // An empty text means no notice, and the line keeps what it had.
  if (!chosen) return {};
  setField(a, frame, field, targets[*chosen]);
  return "Goes to " + targets[*chosen] + ".";
}

// Cuts at the first dot, so "INTRO.KSG" gives "INTRO". A name without a dot comes back whole.
std::string baseName(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

// A picture, video or course program file of the course drive, written as the Advanced line
// that runs it.
std::string chooseAdvanced(Author& a, AuthorFrame& frame, const FormField& field) {
  writeNotice(a, EDIT_ROW + 1, "G a picture's control file, V a video file, B a course program; Esc:", 2, EDIT_ROW);
  const AdvancedKind* kind = nullptr;
  // Only one of the three letters or Esc gets out of this loop; any other key beeps and is asked
  // for again.
  while (!kind) {
    readAuthorKey(a);
    if (a.prompt.keyCode == key::ESC) return {};
    for (const AdvancedKind& k : ADVANCED_KINDS)
      if (!a.prompt.extended && a.prompt.keyCode == k.key) kind = &k;
    if (!kind) beep(a);
  }
  const std::string drive(1, a.courseDrive);
  std::vector<std::string> names;
  // The list is assigned and not added to, so a second try cannot leave names in it twice. If
  // withRetry gives up, the field stays as it was and nothing is reported.
  if (!withRetry(a, "read the files of drive " + drive + ":", false,
                 [&] { names = a.pc.dos.list(drive + ":*" + std::string(kind->extension)); }))
    return {};
  // This has to come before chooseEntry, which needs at least one entry.
  if (names.empty()) return "No " + std::string(kind->name) + " (*" + std::string(kind->extension) + ") on " + drive + ":.";
  // Sorted before the choice is made, because the index that comes back is used on this same list.
  std::sort(names.begin(), names.end());
  const std::optional<std::size_t> chosen = chooseEntry(a, field.name + ": which of the " + std::string(kind->name) + " on " + drive + ":?", names);
  if (!chosen) return {};
  // Picking "INTRO.KSG" among the pictures stores "G:INTRO". The course drive's letter is left out
  // of the line; advancedProblem puts it in front when it looks for the file.
  const std::string line = std::string(kind->prefix) + baseName(names[*chosen]);
  setField(a, frame, field, line);
  return "Runs " + names[*chosen] + ".";
}

}  // namespace

std::vector<FormField> formFields(int frameType) {
  std::vector<FormField> fields;
  switch (frameType) {
    case lesson::QUESTION_FRAME: fields = questionFields(); break;
    case lesson::TRUE_FALSE_FRAME: fields = trueFalseFields(); break;
    case lesson::MATCHING_FRAME: fields = matchingFields(); break;
    // A text frame has no form. The empty list skips the answer field added below and makes
    // editForm beep and return.
    default: return {};
  }
  fields.push_back({"Answer field", FIELD_ATTRIBUTES_LINE});
  return fields;
}

// The judge's order: the anticipated wrong answers before the right ones.
AnswerJudgement judgeTypedAnswer(const AuthorLesson& lesson, const AuthorFrame& frame, std::string_view answer) {
  // The presenter's judge works on a Frame, so the type and the lines are copied into one that
  // lives only for this call. Lines numbered outside 1 to FRAME_LINES are passed over.
  Frame shown;
  shown.frameType = frame.type;
  for (const auto& [number, text] : frame.lines)
    if (number >= 1 && number <= FRAME_LINES) shown.line(number) = text;
  // Normalising reads the frame as well as the answer, so the copy must be filled before this. The
  // last argument is true when the lesson's CASE_OPTION is not set.
  return judgeQuestionAnswer(shown, normalisedAnswer(shown, answer, !optionSet(lesson, CASE_OPTION)));
}

std::string judgementText(const AnswerJudgement& judgement) {
  const std::string line = " (line " + std::to_string(judgement.line) + ").";
  switch (judgement.verdict) {
    case AnswerVerdict::Right: return "taken as right" + line;
    case AnswerVerdict::AnticipatedWrong: return "an anticipated wrong answer" + line;
    case AnswerVerdict::Unanticipated: break;
  }
  return "not anticipated: a hint, or the final block.";
}

std::optional<std::string> targetProblem(const AuthorLesson& lesson, std::string_view target) {
  // Target and label are both cut to the label length and then put in the same form, so with a
  // length of 8 "introduction" and "introducing" count as one label. The max keeps a negative
  // length from turning into a huge unsigned one.
  const auto significant = [&](std::string_view text) {
    return targetForm(text.substr(0, static_cast<std::size_t>(std::max<int>(0, lesson.settings.labelFieldLength))));
  };
  const std::string form = significant(target);
  if (form.empty()) return std::nullopt;  // a bare "!": no jump, only no prompt
  // The form is compared with the table as it stands, so a name added to OWN_TARGETS must be spelt
  // the way targetForm gives it.
  if (std::find(OWN_TARGETS.begin(), OWN_TARGETS.end(), form) != OWN_TARGETS.end()) return std::nullopt;
  for (const AuthorFrame& frame : lesson.frames)
    if (!frame.label.empty() && significant(frame.label) == form) return std::nullopt;
  return "No label " + form + " in the lesson: the student sees \"Oops!  No " + form + " found\".";
}

std::optional<std::string> advancedProblem(Author& a, std::string_view line) {
  if (!isSet(std::string(line))) return std::nullopt;
  const std::string file = advancedLineFile(line);
  if (file.empty()) return "The student sees \"Oops!  Error in the `Advanced' line\": not G:, V: or b:.";
  const std::string name = std::string(1, a.courseDrive) + ":" + file;
  // Stays false when the drive cannot be read, so that case gets the same message as an absent
  // file. It is only a warning: editField lets the instructor keep the line.
  bool there = false;
  try {
    there = a.pc.dos.exists(name);
  } catch (const SystemError&) {
  }
  if (there) return std::nullopt;
  return name + " is not on the course drive.";
}

void editForm(Author& a, AuthorFrame& frame) {
  const std::vector<FormField> fields = formFields(frame.type);
  if (fields.empty()) {
    beep(a);
    return;
  }
  // The number in the title comes from the author's pointer, so the frame passed in must be the
  // one pointed at.
  const int frameNumber = a.pointer + 1;
  const int last = static_cast<int>(fields.size()) - 1;
  int pointer = 0;
  std::string notice;
  for (;;) {
    drawForm(a, frame, fields, pointer, frameNumber, notice);
    // Cleared once it has been drawn, so a notice stands for one key press only, unless that key's
    // action sets a new one.
    notice.clear();
    readAuthorKey(a);
    const int code = a.prompt.keyCode;
    const bool extended = a.prompt.extended;
    // Taken before the key can move the pointer, so an action works on the field that was marked
    // on the screen.
    const FormField& field = fields[static_cast<std::size_t>(pointer)];
    // Play and Choose need a field of the right use. On any other field these keys fall through
    // the chain to the beep.
    if (a.prompt.fkey == 3 && field.use == FieldUse::Tune) notice = playTune(a, frame.line(field.line));
    else if (a.prompt.fkey == 4 && field.use == FieldUse::Target) notice = chooseTarget(a, frame, field);
    else if (a.prompt.fkey == 4 && field.use == FieldUse::Advanced) notice = chooseAdvanced(a, frame, field);
    else if (extended && code == scan::UP) pointer = std::max(0, pointer - 1);
    else if (extended && code == scan::DOWN) pointer = std::min(last, pointer + 1);
    else if (extended && code == scan::PAGE_UP) pointer = std::max(0, pointer - PAGE_ROWS);
    else if (extended && code == scan::PAGE_DOWN) pointer = std::min(last, pointer + PAGE_ROWS);
    else if (code == key::ENTER || a.prompt.fkey == 1) editField(a, frame, field);
    else if (a.prompt.fkey == 2 && frame.type == lesson::QUESTION_FRAME) testAnswer(a, frame);
    else if (a.prompt.fkey == 10 || code == key::ESC) return;
    else beep(a);
  }
}

}  // namespace ks
