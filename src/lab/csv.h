#pragma once
// Comma-separated tables as the lab writes and reads them: a header line, then one line per row;
// a cell with a comma, a quote or a line break is quoted, its quotes doubled.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lab {

using Row = std::map<std::string, std::string>;

std::string CsvText(const std::vector<std::string>& columns, const std::vector<Row>& rows);
// The rows of a table by column name: empty, else what is wrong.
std::string ParseCsv(const std::string& text, std::vector<std::string>& outColumns, std::vector<Row>& outRows);

// Numbers as the tables show them: the shortest text that reads back as the same double.
std::string NumberText(double value);
std::string NumberText(long long value);
// A cell's number, read the same way in any locale; nothing for a cell that is not one.
std::optional<double> NumberOf(const std::string& text);

}  // namespace lab
