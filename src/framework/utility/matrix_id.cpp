/*
 * Implements the arithmetic, text form and JSON form of a grid position. Sums and products treat
 * row and column separately and return a new position, leaving the operands as they were.
 */
#include "framework/utility/matrix_id.h"

#include "framework/utility/wrapping_int32.h"

namespace vesk::framework::utility {

MatrixId operator+(const MatrixId& a, const MatrixId& b) {
  // At the limit, row 2147483647 plus row 1 becomes row -2147483648.
  return MatrixId(WrappingAdd(a.rowId_, b.rowId_), WrappingAdd(a.colId_, b.colId_));
}

MatrixId operator*(const MatrixId& id, std::int32_t multiplier) {
  return MatrixId(WrappingMul(id.rowId_, multiplier), WrappingMul(id.colId_, multiplier));
}

std::string MatrixId::ToString() const {
  std::string text = "[";
  text.append(std::to_string(rowId_)).append(",").append(std::to_string(colId_)).append("]");
  return text;
}

}  // namespace vesk::framework::utility

namespace nlohmann {

void adl_serializer<vesk::framework::utility::MatrixId>::to_json(json& value,
                                                                 const vesk::framework::utility::MatrixId& id) {
  value = {{"RowId", id.RowId()}, {"ColId", id.ColId()}};
}

vesk::framework::utility::MatrixId adl_serializer<vesk::framework::utility::MatrixId>::from_json(const json& value) {
  // A missing key makes at() throw, so a position is never built from half its data.
  return {value.at("RowId").get<std::int32_t>(), value.at("ColId").get<std::int32_t>()};
}

}  // namespace nlohmann
