#pragma once
// Winners' tables in memory for the tests: entry k has the k-th points and the name "pk".
#include <vector>

#include <QString>

#include "records/table_format.h"
#include "records/winner_record.h"

namespace zanbo::test {

inline winners_table table_of(const std::vector<int16>& points) {
  winners_table table;
  for (std::size_t k = 0; k < points.size(); ++k) {
    table.winners[k].points = points[k];
    assign_name(table.winners[k], QStringLiteral("p") + QString::number(k));
  }
  return table;
}

}  // namespace zanbo::test
