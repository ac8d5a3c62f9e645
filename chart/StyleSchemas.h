#pragma once
// The members of each object of the chart's style model, with their types and initial values.

#include "chart/StyleObject.h"

#include <vector>

namespace pv::chart::schema {

const std::vector<MemberSpec>& Styles();
const std::vector<MemberSpec>& CategoryAxis();  // xAxis
const std::vector<MemberSpec>& ValueAxis();     // yAxis, yAxis2
const std::vector<MemberSpec>& Series();
const std::vector<MemberSpec>& ZExtent();
const std::vector<MemberSpec>& Font();
const std::vector<MemberSpec>& NumberFormat();

} // namespace pv::chart::schema
