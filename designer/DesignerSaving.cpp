// Saving the designer's page (whole or not at all), its preview in a browser, and the prompt
// before unsaved changes are lost.

#include "designer/DesignerWindow.h"

#include "base/DtcError.h"
#include "controls/page/DesignedPage.h"
#include "designer/DesignerText.h"
#include "platform/Dialogs.h"
#include "ui/Guard.h"
#include "ui/Text.h"

#include <QCloseEvent>
#include <QTemporaryDir>

#include <optional>

namespace pv::designer {

bool DesignerWindow::save() {
    if (page_->path().empty()) return saveAs();
    bool saved = ui::Guarded([this] { page_->save(); }, "Designer");
    // A chart fed by a query holds the rows the save read: drawn as the page now holds them.
    refreshViews();
    if (!saved) ShowProblem("The page was not saved; the file " + page_->path() + " is as it was.");
    updateTitle();
    return saved;
}

bool DesignerWindow::saveAs() {
    std::optional<std::string> path = dialogs().saveFile("Save Page As", PageFilter, page_->path());
    if (!path) return false;
    bool saved = ui::Guarded([&] { page_->save(*path); }, "Designer");
    refreshViews();
    if (!saved) ShowProblem("The page was not saved to " + *path + ".");
    updateTitle();
    return saved;
}

void DesignerWindow::preview() {
    if (!previewDir_ || !previewDir_->isValid()) previewDir_ = std::make_unique<QTemporaryDir>();
    if (!previewDir_->isValid()) throw DtcError(ErrPathFileAccess, "No temporary folder for the preview", "Designer");
    std::string shown = page_->renderPreview(ui::ToPath(previewDir_->path()));
    refreshViews();  // the preview read the queries' rows too
    if (!openBrowser_(shown)) ShowProblem("No browser could be started. The preview is in " + shown + ".");
}

bool DesignerWindow::mayDiscard() {
    if (!page_->modified()) return true;
    MsgAnswer answer = messageBoxes().show(DesignerTitle, "Save the changes to " + PageFileName(page_->path()) + "?",
                                           MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Yes) return save();
    return answer == MsgAnswer::No;
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    bool close = false;
    ui::Guarded([&] { close = mayDiscard(); }, "Designer");
    if (close)
        event->accept();
    else
        event->ignore();
}

} // namespace pv::designer
