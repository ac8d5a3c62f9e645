/*
 * Shows the about dialog, handing it the application's currently active window.
 */
#include "designer/DesignerDialogs.h"

#include "pages/AboutDialog.h"

#include <QApplication>

namespace pv::designer {

void DesignerDialogs::showAbout() { pages::AboutDialog::ShowModal(QApplication::activeWindow()); }

} // namespace pv::designer
