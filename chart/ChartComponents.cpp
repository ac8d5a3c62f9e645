// The chart engine's two outside components, created by class identifier.

#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "platform/Component.h"

#include <memory>

namespace pv::chart {

namespace {

struct ChartAppletComponent : Component, ChartApplet {};
struct ImageWriterComponent : Component, ImImageWriter {};

std::shared_ptr<Component> makeEngine() { return std::make_shared<ChartAppletComponent>(); }
std::shared_ptr<Component> makeImageWriter() { return std::make_shared<ImageWriterComponent>(); }

const ComponentRegistration engine(ChartApplet::ClassId, makeEngine);
const ComponentRegistration imageWriter(ImImageWriter::ClassId, makeImageWriter);

} // namespace

} // namespace pv::chart
