/*
 * Compares the next picture with the last one written and builds the escape sequences and glyphs
 * that turn one into the other. The cells are walked row by row; a changed one gets a cursor move,
 * its colours and its glyph, and the cursor is placed last. What the terminal is believed to hold
 * is kept in optionals, where empty means unknown and forces the sequence out. That belief holds
 * only if the caller sends each result, in order.
 */
#include "platform/backends/terminal/picture_writer.h"

#include "platform/cp437.h"

namespace ks {
namespace {

// Rewriting a few unchanged cells is cheaper than a cursor move over them.
constexpr int LONGEST_GAP_REWRITTEN = 4;

// Callers add 1 to the value, as the terminal counts from 1: column 4 goes out as ESC [ 5 G.
std::string csi(int value, char final) { return "\x1b[" + std::to_string(value) + final; }

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

}  // namespace

void PictureWriter::invalidate() {
  shown_.reset();
  pen_.reset();
  at_.reset();
  cursorShown_.reset();
  cursorLook_.reset();
}

std::string PictureWriter::update(const Picture& next) {
  std::string out;
  // The cells of shown_ are looked up at the new picture's coordinates below, so a picture of
  // another size must be drawn in full.
  const bool full = !shown_ || shown_->size != next.size;
  if (full) {
    pen_.reset();
    at_.reset();
  }
  for (int row = 0; row < next.size.rows; ++row) {
    for (int column = 0; column < next.size.columns; ++column) {
      if (!full && shown_->at(row, column) == next.at(row, column)) continue;
      // The cursor would wander over the screen while the cells are drawn.
      if (cursorShown_.value_or(true)) hideCursor(out);
      drawCell(out, next, row, column);
    }
  }
  placeCursor(out, next.cursor);
  shown_ = next;
  return out;
}

void PictureWriter::drawCell(std::string& out, const Picture& next, int row, int column) {
  moveTo(out, next, row, column);
  const PictureCell& cell = next.at(row, column);
  setPen(out, cell.look);
  appendUtf8(out, cell.glyph);
  // Automatic wrapping is off, so the last column keeps the cursor where it is.
  at_ = Position{row, std::min(column + 1, next.size.columns - 1)};
  // Column -1 matches no cell, so the next draw in this row has to move and cannot fill a gap from
  // here. The row stays known, which still lets the next row start with CR LF.
  if (column + 1 >= next.size.columns) at_->column = -1;
}

void PictureWriter::moveTo(std::string& out, const Picture& next, int row, int column) {
  if (at_ && at_->row == row && at_->column == column) return;
  if (at_ && at_->row == row && at_->column >= 0 && at_->column < column && fillGap(out, next, row, column)) return;
  if (at_ && at_->row == row) {
    out += csi(column + 1, 'G');
  } else if (at_ && at_->row + 1 == row && column == 0) {
    // Two bytes reach the start of the next row. That row is inside the picture, so the line feed
    // does not scroll while the picture is no higher than the terminal.
    out += "\r\n";
  } else if (column == 0) {
    out += csi(row + 1, 'H');
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  }
  at_ = Position{row, column};
}

// Writes the unchanged cells between the cursor and the cell to draw, when they are few, in the
// pen already set, and shorter than a move.
bool PictureWriter::fillGap(std::string& out, const Picture& next, int row, int column) {
  const int from = at_->column;
  if (column - from > LONGEST_GAP_REWRITTEN || !pen_) return false;
  std::size_t bytes = 0;
  for (int c = from; c < column; ++c) {
    const PictureCell& cell = next.at(row, c);
    if (!(cell.look == *pen_)) return false;
    bytes += utf8Length(cell.glyph);
  }
  // For column 8 the move ESC [ 9 G takes 4 bytes, so at most three ASCII cells are rewritten
  // instead; from column 9 it takes 5 and four are still shorter. Nothing has been written yet, so
  // returning false leaves the output and at_ as they were.
  if (bytes >= csi(column + 1, 'G').size()) return false;
  for (int c = from; c < column; ++c) appendUtf8(out, next.at(row, c).glyph);
  at_ = Position{row, column};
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

void PictureWriter::placeCursor(std::string& out, const PictureCursor& cursor) {
  if (!cursor.visible) {
    // An unknown cursor state counts as shown, so it is hidden explicitly once.
    if (cursorShown_.value_or(true)) hideCursor(out);
    return;
  }
  if (!at_ || at_->row != cursor.row || at_->column != cursor.column) {
    out += "\x1b[" + std::to_string(cursor.row + 1) + ';' + std::to_string(cursor.column + 1) + 'H';
    at_ = Position{cursor.row, cursor.column};
  }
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
