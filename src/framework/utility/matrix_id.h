#pragma once
// A grid position (row, column), fixed at construction. Arithmetic wraps around like 32-bit
// integers. No hash is defined for it.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace vesk::framework::utility {

class MatrixId {
 public:
  MatrixId(std::int32_t rowId, std::int32_t colId) : rowId_(rowId), colId_(colId) {}

  std::int32_t RowId() const { return rowId_; }
  std::int32_t ColId() const { return colId_; }

  friend MatrixId operator+(const MatrixId& a, const MatrixId& b);
  friend MatrixId operator*(const MatrixId& id, std::int32_t multiplier);
  friend bool operator==(const MatrixId& a, const MatrixId& b) { return a.rowId_ == b.rowId_ && a.colId_ == b.colId_; }
  friend bool operator!=(const MatrixId& a, const MatrixId& b) { return !(a == b); }

  // "[row,column]", e.g. "[2,5]".
  std::string ToString() const;

 private:
  std::int32_t rowId_;
  std::int32_t colId_;
};

}  // namespace vesk::framework::utility

// Stored as {"RowId": r, "ColId": c}; made back through the constructor, as it has no default.
namespace nlohmann {
template <>
struct adl_serializer<vesk::framework::utility::MatrixId> {
  static void to_json(json& value, const vesk::framework::utility::MatrixId& id);
  static vesk::framework::utility::MatrixId from_json(const json& value);
};
}  // namespace nlohmann
