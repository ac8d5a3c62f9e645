#pragma once
// The data each chart class shows before the author gives it any.

#include "chart/ContentDocument.h"

#include <string>

namespace pv::chart {

ContentDocument SampleContentsFor(const std::string& chartClass);

} // namespace pv::chart
