#pragma once
#include <vector>

#include "engine/io/Json.h"
#include "round/chart/ChartRow.h"

// One segment of "track_1". A group is the rows that fall due together. A loaded segment has at
// least one group and every group at least one row.
struct ChartSegment {
    using Group = std::vector<ChartRow>;

    int start_time = 0;
    int end_time = 0;
    float speed = 0;
    int offset_time = 0;
    engine::Json segment_name;  // kept as written
    std::vector<Group> notes;
};
