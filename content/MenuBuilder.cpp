#include "content/MenuBuilder.h"

#include <QApplication>

#include <memory>

namespace pv::content {

frmMenuBuilder::frmMenuBuilder(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMenuBuilder");
    setWindowTitle("Menu Editor");
}

frmMenuBuilder::~frmMenuBuilder() = default;

frmMenuBuilder& frmMenuBuilder::Shared() {
    static std::unique_ptr<frmMenuBuilder> shared;
    if (!shared) {
        shared = std::make_unique<frmMenuBuilder>();
        // Gone before the application is, as every window must be.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { shared.reset(); });
    }
    return *shared;
}

} // namespace pv::content
