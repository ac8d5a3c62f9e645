#include "pages/AboutDialog.h"

namespace pv::pages {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) { setObjectName("About"); }

} // namespace pv::pages
