/*
 * Turns tables into comma-separated text and back. Writing quotes a cell only where its text would
 * confuse the reader; reading walks the text once, character by character, with one position
 * passed from line to line. A value missing from a row is written as an empty cell, and an empty
 * cell is left out of the row when read, so absent and empty mean the same in a table.
 */
#include "lab/csv.h"

#include <charconv>

namespace lab {
namespace {

// Plain text passes unchanged; a"b becomes "a""b".
std::string Cell(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted(1, '"');
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += c;
  }
  quoted += '"';
  return quoted;
}

// One line's cells from position `at`, which moves past the line; false at a broken quote.
bool ReadLine(const std::string& text, std::size_t& at, std::vector<std::string>& outCells) {
  outCells.clear();
  std::string cell;
  bool quoted = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      // Looks one character ahead: a doubled quote stands for one quote in the cell, a single one
      // ends the quoted part. Commas and line breaks before that end are cell text.
      if (c == '"' && at < text.size() && text[at] == '"') {
        cell += '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      outCells.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n') {
      // A carriage return outside quotes is dropped below, so lines ending in CR LF read like
      // those ending in LF.
      break;
    } else if (c != '\r') {
      cell += c;
    }
  }
  // The last cell has no comma after it, so it is added here even when empty: "a," gives two cells
  // and a blank line gives one.
  outCells.push_back(std::move(cell));
  return !quoted;
}

}  // namespace

std::string CsvText(const std::vector<std::string>& columns, const std::vector<Row>& rows) {
  std::string text;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) text += ',';
    text += Cell(columns[i]);
  }
  text += '\n';
  for (const Row& row : rows) {
    // The columns decide the order and the width of each line; a row's value under a name not
    // among them is not written.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i) text += ',';
      if (const auto it = row.find(columns[i]); it != row.end()) text += Cell(it->second);
    }
    text += '\n';
  }
  return text;
}

std::string ParseCsv(const std::string& text, std::vector<std::string>& outColumns, std::vector<Row>& outRows) {
  outColumns.clear();
  outRows.clear();
  std::size_t at = 0;
  if (text.empty() || !ReadLine(text, at, outColumns)) return "has no header line";
  std::vector<std::string> cells;
  for (int line = 2; at < text.size(); ++line) {
    if (!ReadLine(text, at, cells)) return "line " + std::to_string(line) + " has an unclosed quote";
    if (cells.size() != outColumns.size())
      return "line " + std::to_string(line) + " has " + std::to_string(cells.size()) + " cells, not " +
             std::to_string(outColumns.size());
    Row row;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (!cells[i].empty()) row[outColumns[i]] = cells[i];
    outRows.push_back(std::move(row));
  }
  return {};
}

std::string NumberText(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string NumberText(long long value) { return std::to_string(value); }

std::optional<double> NumberOf(const std::string& text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole cell: "12x" stops early and an empty cell fails at once, and
  // both give nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace lab
