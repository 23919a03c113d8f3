#include "platform/backends/terminal/picture_writer.h"

#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace ks {
namespace {

// Rewriting a few unchanged cells is cheaper than a cursor move over them.
constexpr int LONGEST_GAP_REWRITTEN = 4;
// An update this short reaches the terminal in one piece and is shown whole, so the cursor is
// not hidden while it is drawn: a typed character costs one byte, not thirteen.
constexpr std::size_t SMALL_UPDATE = 32;
// Changed blanks inside a row from which an erase (ECH and a move past it) is the shorter way;
// at the end of a row EL is three bytes, shorter than three blanks and the moves between them.
constexpr int SHORTEST_RUN_ERASED = 10;
constexpr int SHORTEST_TAIL_ERASED = 3;
// Changed cells from which clearing the whole screen first may be the shorter way (a new frame).
constexpr int CLEAR_WORTH_TRYING = 200;

// Callers add 1 to the value, as the terminal counts from 1: column 4 goes out as ESC [ 5 G.
std::string csi(int value, char final) { return "\x1b[" + std::to_string(value) + final; }

std::string cursorPosition(int row, int column) {
  if (column == 0) return csi(row + 1, 'H');
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// A cell an erase can give: a blank without underline or blink, which the erase would not carry
// (and which the Linux console would carry into the background).
bool erasable(const PictureCell& cell) { return cell.glyph == U' ' && !cell.look.blink && !cell.look.underline; }

// The look most of the screen's erasable blanks have: the one a clear screen is cleared to.
std::optional<CellLook> commonBlankLook(const Picture& picture) {
  std::vector<std::pair<CellLook, int>> counts;
  for (const PictureCell& cell : picture.cells) {
    if (!erasable(cell)) continue;
    auto found = counts.begin();
    while (found != counts.end() && !(found->first == cell.look)) ++found;
    if (found == counts.end()) {
      counts.emplace_back(cell.look, 1);
    } else {
      ++found->second;
    }
  }
  if (counts.empty()) return std::nullopt;
  auto best = counts.begin();
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it->second > best->second) best = it;
  return best->first;
}

int changedCells(const Picture& before, const Picture& next) {
  int changed = 0;
  for (std::size_t i = 0; i < next.cells.size(); ++i)
    if (!(before.cells[i] == next.cells[i])) ++changed;
  return changed;
}

}  // namespace

void PictureWriter::invalidate() {
  shown_.reset();
  pen_.reset();
  at_.reset();
  cursorShown_.reset();
  cursorLook_.reset();
}

std::string PictureWriter::update(const Picture& next) {
  const bool whole = !shown_ || shown_->size != next.size;
  if (whole) {
    pen_.reset();
    at_.reset();
  }
  const Start changing = whole ? Start::Unknown : Start::Shown;
  if (erase_ == Erase::DefaultColours) return render(next, changing);
  // A key typed changes a cell or two: the screen is not looked over for a clear.
  if (!whole && changedCells(*shown_, next) < CLEAR_WORTH_TRYING) return render(next, changing);
  const std::optional<CellLook> blank = commonBlankLook(next);
  if (!blank) return render(next, changing);
  if (whole) return render(next, Start::Cleared, *blank);
  // Most of the screen changed: whichever of clearing first and changing cell by cell is shorter.
  PictureWriter cleared = *this;
  std::string viaClear = cleared.render(next, Start::Cleared, *blank);
  std::string viaChanges = render(next, changing);
  if (viaClear.size() >= viaChanges.size()) return viaChanges;
  *this = std::move(cleared);
  return viaClear;
}

std::string PictureWriter::render(const Picture& next, Start start, const CellLook& blank) {
  std::string cells;
  std::optional<Picture> clearedScreen;
  const Picture* before = start == Start::Shown ? &*shown_ : nullptr;
  if (start == Start::Cleared) {
    setPen(cells, blank);
    cells += "\x1b[2J";
    clearedScreen.emplace(next.size, PictureCell{U' ', blank});
    before = &*clearedScreen;
  }
  for (int row = 0; row < next.size.rows; ++row) drawRow(cells, next, before, row);
  std::string out;
  // A long update could be shown half drawn, with the cursor wandering over the screen.
  if (cells.size() > SMALL_UPDATE && cursorShown_.value_or(true)) hideCursor(out);
  out += cells;
  placeCursor(out, next);
  shown_ = next;
  return out;
}

void PictureWriter::drawRow(std::string& out, const Picture& next, const Picture* before, int row) {
  const int width = next.size.columns;
  for (int column = 0; column < width; ++column) {
    const PictureCell& cell = next.at(row, column);
    if (before && before->at(row, column) == cell) continue;
    if (erase_ == Erase::BackgroundColour && erasable(cell)) {
      int end = column;
      int changed = 0;
      for (; end < width && next.at(row, end) == cell; ++end)
        if (!before || !(before->at(row, end) == cell)) ++changed;
      if (end == width && changed >= SHORTEST_TAIL_ERASED) {
        setPen(out, cell.look);
        moveTo(out, next, row, column);
        out += "\x1b[K";
        return;
      }
      if (changed >= SHORTEST_RUN_ERASED) {
        setPen(out, cell.look);
        moveTo(out, next, row, column);
        out += csi(end - column, 'X');
        column = end - 1;
        continue;
      }
    }
    drawCell(out, next, row, column);
  }
}

// The pen first: the cells on the way there may be in it, and then are written, not moved over.
void PictureWriter::drawCell(std::string& out, const Picture& next, int row, int column) {
  const PictureCell& cell = next.at(row, column);
  setPen(out, cell.look);
  moveTo(out, next, row, column);
  appendUtf8(out, cell.glyph);
  // Automatic wrapping is off, so the last column keeps the cursor where it is.
  at_ = Position{row, column + 1};
  if (column + 1 >= next.size.columns) at_->column = -1;
}

// The shortest way there: a backspace, a move within the row, a line end, the few cells between
// written again, or a move to the row and column.
void PictureWriter::moveTo(std::string& out, const Picture& next, int row, int column) {
  if (at_ && at_->row == row && at_->column == column) return;
  std::string best = cursorPosition(row, column);
  const auto consider = [&best](std::string way) {
    if (way.size() < best.size()) best = std::move(way);
  };
  const auto along = [&](int from) {
    std::string way = csi(column + 1, 'G');
    if (column == from - 1) way = "\b";
    if (column > from) {
      if (const std::string forward = csi(column - from, 'C'); forward.size() < way.size()) way = forward;
      std::string gap;
      if (fillGap(gap, next, row, from, column) && gap.size() < way.size()) way = gap;
    }
    return way;
  };
  if (at_ && at_->row == row && at_->column >= 0) consider(along(at_->column));
  if (at_ && at_->row + 1 == row) consider(column == 0 ? "\r\n" : "\r\n" + along(0));
  out += best;
  at_ = Position{row, column};
}

// The unchanged cells between the cursor and the cell to draw, written again when they are few
// and in the pen already set.
bool PictureWriter::fillGap(std::string& out, const Picture& next, int row, int from, int column) {
  if (column - from > LONGEST_GAP_REWRITTEN || !pen_) return false;
  for (int c = from; c < column; ++c)
    if (!(next.at(row, c).look == *pen_)) return false;
  for (int c = from; c < column; ++c) appendUtf8(out, next.at(row, c).glyph);
  return true;
}

void PictureWriter::setPen(std::string& out, const CellLook& look) {
  if (pen_ && *pen_ == look) return;
  std::string parameters;
  const auto add = [&parameters](std::string_view p) {
    if (!parameters.empty()) parameters += ';';
    parameters += p;
  };
  // With an unknown pen the 0 clears all attributes first, so only those that are on need naming;
  // with a known pen only the differences are sent.
  if (!pen_) {
    add("0");
    if (look.blink) add("5");
    if (look.underline) add("4");
  } else {
    if (look.blink != pen_->blink) add(look.blink ? "5" : "25");
    if (look.underline != pen_->underline) add(look.underline ? "4" : "24");
  }
  if (!pen_ || !(look.foreground == pen_->foreground)) {
    if (!parameters.empty()) parameters += ';';
    appendColourParameters(parameters, look.foreground, false, depth_);
  }
  if (!pen_ || !(look.background == pen_->background)) {
    if (!parameters.empty()) parameters += ';';
    appendColourParameters(parameters, look.background, true, depth_);
  }
  out += "\x1b[" + parameters + 'm';
  pen_ = look;
}

void PictureWriter::placeCursor(std::string& out, const Picture& next) {
  const PictureCursor& cursor = next.cursor;
  if (!cursor.visible) {
    if (cursorShown_.value_or(true)) hideCursor(out);
    return;
  }
  moveTo(out, next, cursor.row, cursor.column);
  // What is typed next comes in the colours of the cell the cursor stands on (a field's).
  setPen(out, next.at(cursor.row, cursor.column).look);
  if (cursorLook_ != cursor.look) {
    const bool block = cursor.look == CursorLook::Block;
    // The PC's cursor blinks.
    out += shapes_ == CursorShapes::Decscusr ? (block ? "\x1b[1 q" : "\x1b[3 q") : (block ? "\x1b[?6c" : "\x1b[?2c");
    cursorLook_ = cursor.look;
  }
  if (cursorShown_ != true) {
    out += "\x1b[?25h";
    cursorShown_ = true;
  }
}

void PictureWriter::hideCursor(std::string& out) {
  out += "\x1b[?25l";
  cursorShown_ = false;
}

}  // namespace ks
