#include "designer/DesignerDialogs.h"

#include "pages/AboutDialog.h"

#include <QApplication>

namespace pv::designer {

void DesignerDialogs::showAbout() {
    if (aboutShown_) return;
    aboutShown_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{aboutShown_};
    pages::AboutDialog dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace pv::designer
