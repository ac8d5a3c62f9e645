// The chart engine's two outside components, created by class identifier.

#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "platform/Component.h"

#include <memory>

namespace pv::chart {

namespace {

struct ChartAppletComponent : Component, ChartApplet {};
struct ImageWriterComponent : Component, ImImageWriter {};

const ComponentRegistration engine(ChartApplet::ClassId, [] { return std::make_shared<ChartAppletComponent>(); });
const ComponentRegistration imageWriter(ImImageWriter::ClassId,
                                        [] { return std::make_shared<ImageWriterComponent>(); });

} // namespace

} // namespace pv::chart
