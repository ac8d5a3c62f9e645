// The designer window's menus and the actions on its controls: insert, delete, move, rename,
// resize, their property pages, the chart editor and the import of a chart's data.

#include "designer/DesignerWindow.h"

#include "base/DtcError.h"
#include "content/ChartContents.h"
#include "content/frmCsvParser.h"
#include "content/frmXlsParser.h"
#include "controls/ChartDTC.h"
#include "controls/SnippetDTC.h"
#include "controls/page/DesignedPage.h"
#include "designer/ChartEditor.h"
#include "designer/ControlView.h"
#include "designer/DesignerText.h"
#include "designer/PropertyFrame.h"
#include "platform/Dialogs.h"
#include "ui/Guard.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace pv::designer {

// Runs after buildWindow(), because the list and the page view are given the delete action at the
// end, and before the first rebuild(), because updateActions() enables and disables what is made
// here. The local action() names each action, puts it in its menu and runs its handler through
// ui::Guard.
void DesignerWindow::buildActions() {
    auto action = [this](QMenu* menu, const char* name, const QString& text, QKeySequence keys, auto handler) {
        auto* made = new QAction(text, this);
        made->setObjectName(name);
        if (!keys.isEmpty()) made->setShortcut(keys);
        connect(made, &QAction::triggered, this, ui::Guard("Designer", handler));
        menu->addAction(made);
        return made;
    };

    QMenu* file = menuBar()->addMenu("&File");
    actNew = action(file, "actNew", "&New", QKeySequence::New, [this] {
        // False after Cancel and also after a save that failed; the page then stays open.
        if (!mayDiscard()) return;
        // The views still refer to the old page's controls, so rebuild() has to follow before one
        // of them is refreshed or painted.
        page_ = std::make_unique<page::DesignedPage>(std::string());
        rebuild();
    });
    actOpen = action(file, "actOpen", "&Open...", QKeySequence::Open, [this] {
        if (!mayDiscard()) return;
        if (auto path = dialogs().openFile("Open Page", PageFilter)) openPage(*path);
    });
    actSave = action(file, "actSave", "&Save", QKeySequence::Save, [this] { save(); });
    actSaveAs = action(file, "actSaveAs", "Save &As...", QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    actPreview = action(file, "actPreview", "Preview in &Browser", QKeySequence(Qt::Key_F5), [this] { preview(); });
    file->addSeparator();
    // Quitting goes through close(), so that closeEvent() can ask about unsaved changes.
    actQuit = action(file, "actQuit", "&Quit", QKeySequence::Quit, [this] { close(); });

    QMenu* insertMenu = menuBar()->addMenu("&Insert");
    actInsertChart = action(insertMenu, "actInsertChart", "&Chart", QKeySequence(), [this] { insert("chart"); });
    actInsertButton = action(insertMenu, "actInsertButton", "&Button", QKeySequence(), [this] { insert("button"); });
    snippetMenu = insertMenu->addMenu("&Snippet");
    snippetMenu->setObjectName("snippetMenu");
    // The names are read anew each time the submenu opens.
    connect(snippetMenu, &QMenu::aboutToShow, this, ui::Guard("Designer", [this] { fillSnippetMenu(); }));

    controlMenu = menuBar()->addMenu("&Control");
    actProperties = action(controlMenu, "actProperties", "&Properties...", QKeySequence(Qt::ALT | Qt::Key_Return),
                           [this] { showProperties(); });
    actEditChart = action(controlMenu, "actEditChart", "&Edit Chart...", QKeySequence(Qt::CTRL | Qt::Key_E),
                          [this] { editChart(); });
    // Until the chart has a Contents page of its own, its data comes in through the import dialogs.
    importMenu = controlMenu->addMenu("Import &Data");
    importMenu->setObjectName("importMenu");
    actImportText =
        action(importMenu, "actImportText", "From a &Text File...", QKeySequence(), [this] { importData(false); });
    actImportSheet =
        action(importMenu, "actImportSheet", "From an &Excel File...", QKeySequence(), [this] { importData(true); });
    // This only puts the cursor in the name field. The rename itself happens in renameSelected(),
    // once the edit of the field is finished.
    actRename = action(controlMenu, "actRename", "&Rename", QKeySequence(Qt::Key_F2), [this] {
        txtName->setFocus();
        txtName->selectAll();
    });
    actDelete = action(controlMenu, "actDelete", "&Delete", QKeySequence::Delete, [this] { deleteSelected(); });
    controlMenu->addSeparator();
    actMoveUp = action(controlMenu, "actMoveUp", "Move &Up", QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { move(-1); });
    actMoveDown =
        action(controlMenu, "actMoveDown", "Move Do&wn", QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { move(1); });

    QMenu* help = menuBar()->addMenu("&Help");
    actAbout = action(help, "actAbout", "&About Plotvane DTC...", QKeySequence(), [] { dialogs().showAbout(); });
    // Delete and F2 must not reach the page while the author types a name.
    actDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With this shortcut context the key works only when the focus is in a widget holding the
    // action or in a child of it, so both the list and the page view are given it.
    lstControls->addAction(actDelete);
    pageView->addAction(actDelete);
}

void DesignerWindow::fillSnippetMenu() {
    snippetMenu->clear();
    std::vector<std::string> names = ui::SplitList(SnippetDTC::GetSnippets());
    if (names.empty()) {
        // A disabled entry explains the empty list; a menu with no entries would show nothing.
        snippetMenu->addAction("(no snippets in SNIPPET.DAT)")->setEnabled(false);
        return;
    }
    for (const std::string& name : names) {
        QAction* made = snippetMenu->addAction(ui::FromCp1252(name));
        made->setObjectName(QString::fromStdString("actInsertSnippet_" + name));
        // The name is captured by value, as the handler runs long after this loop and its list are
        // gone.
        connect(made, &QAction::triggered, this, ui::Guard("Designer", [this, name] { insert("snippet", name); }));
    }
}

// Shows the menu bar's own actions again, so their enabled state is the one updateActions() last
// set for the selection. The caller therefore selects the control under the pointer first. The
// window owns the actions; they outlast this local menu.
void DesignerWindow::showMenuAt(const QPoint& globalPosition) {
    QMenu menu(this);
    menu.addAction(actProperties);
    if (actEditChart->isEnabled()) menu.addAction(actEditChart);
    if (importMenu->isEnabled()) menu.addMenu(importMenu);
    menu.addAction(actRename);
    menu.addAction(actDelete);
    menu.addSeparator();
    menu.addAction(actMoveUp);
    menu.addAction(actMoveDown);
    std::vector<size_t> chosen = selection();
    if (chosen.size() == 1) {
        if (auto* chart = dynamic_cast<ChartDTC*>(page_->at(chosen.front()).control.get())) {
            menu.addSeparator();
            menu.addAction("About the Chart...", this, ui::Guard("Designer", [chart] { chart->About(); }));
        }
    }
    menu.exec(globalPosition);
}

void DesignerWindow::insert(const std::string& className, const std::string& snippet) {
    // The new control goes before the body's end, which need not be after every other control.
    std::string name = page_->insert(className, snippet).site->name();
    // The rebuild gives the list its row for the new control; before it, select() would have no
    // row to mark.
    rebuild();
    select({page_->indexOf(name)});
}

void DesignerWindow::deleteSelected() {
    std::vector<size_t> chosen = selection();
    // Removing from the highest index down keeps the indexes still to come valid: for 1 and 3,
    // control 3 goes first and 1 is still in its place.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) page_->remove(*it);
    rebuild();
    // The control that moved into the first gap is selected, or the last one if the gap was at the
    // end. Deleting 1 and 3 of four controls leaves two, and min(1, 1) selects index 1.
    if (!chosen.empty() && page_->count() > 0) select({std::min(chosen.front(), page_->count() - 1)});
}

// Swaps the one selected control with its neighbour, and does nothing at either end of the page.
// The selection is set to the new index so that repeated moves carry the same control along.
void DesignerWindow::move(int step) {
    std::vector<size_t> chosen = selection();
    if (chosen.size() != 1) return;
    size_t from = chosen.front();
    if ((step < 0 && from == 0) || (step > 0 && from + 1 >= page_->count())) return;
    size_t to = step < 0 ? from - 1 : from + 1;
    page_->swap(from, to);
    rebuild();
    select({to});
}

void DesignerWindow::renameSelected() {
    std::vector<size_t> chosen = selection();
    if (chosen.size() != 1) return;
    size_t index = chosen.front();
    std::string name = ui::ToCp1252(txtName->text().trimmed());
    // The field also reports a finished edit when it merely loses the focus, so an unchanged name
    // must end here.
    if (name == page_->at(index).site->name()) return;
    try {
        page_->rename(index, name);
    } catch (const DtcError& e) {
        ShowProblem(e.description());
    }
    // Runs after a refusal too: the refresh ends in selectionEdited(), which puts the name the
    // control really has back into the field.
    refreshViews();
}

void DesignerWindow::resizeSelected() {
    std::vector<size_t> chosen = selection();
    // Both values are sent although only one box has changed; the other still holds the control's
    // current size.
    if (chosen.size() == 1) resizeControl(chosen.front(), txtWidth->value(), txtHeight->value());
}

// Used by the size fields and by the drag of a view's grip. The view is refreshed from the page
// afterwards, so it ends at the size the control holds. refreshList() then updates the size column
// and the two fields.
void DesignerWindow::resizeControl(size_t index, int width, int height) {
    page_->resize(index, width, height);
    views_.at(index)->refresh();
    refreshList();
}

// The pointers come in page order and stay owned by the page; they must not be kept across a
// removal or a change of page.
std::vector<DesignTimeControl*> DesignerWindow::selectedControls() const {
    std::vector<DesignTimeControl*> controls;
    for (size_t index : selection()) controls.push_back(page_->at(index).control.get());
    return controls;
}

void DesignerWindow::showProperties() {
    std::vector<DesignTimeControl*> controls = selectedControls();
    if (controls.empty()) return;
    keepUnmodifiedUnlessChanged(controls, [&] {
        PropertyFrame frame(controls, this);
        // Applying leaves the frame open, so the views are refreshed while it is still showing.
        connect(&frame, &PropertyFrame::applied, this, [this] { refreshViews(); });
        frame.exec();
    });
}

// Compares only the controls given, so the edit must not change others on the page: such a change
// would lose its modified mark here. If the edit throws, the comparison is skipped and the mark
// stays as the edit left it.
void DesignerWindow::keepUnmodifiedUnlessChanged(const std::vector<DesignTimeControl*>& controls,
                                                 const std::function<void()>& edit) {
    // Pages tell the host of every property they write, even of a value written again as it
    // was; the page is modified only when what it keeps of a control differs afterwards: its
    // persisted form, name or size.
    auto kept = [](DesignTimeControl* control) {
        // The size is compared in twips, so a change of less than a pixel counts as well.
        ControlSite& site = control->site();
        return control->PersistedForm() + '\n' + site.name() + '\n' + std::to_string(site.widthTwips()) + 'x' +
               std::to_string(site.heightTwips());
    };
    std::vector<std::string> before;
    for (DesignTimeControl* control : controls) before.push_back(kept(control));
    // Read before the edit: a page that already had unsaved changes stays modified, whatever the
    // comparison would say.
    bool wasModified = page_->modified();
    edit();
    if (wasModified) return;
    for (size_t i = 0; i < controls.size(); ++i)
        if (kept(controls[i]) != before[i]) return;
    page_->setModified(false);
}

void DesignerWindow::editChart() {
    std::vector<size_t> chosen = selection();
    if (chosen.size() != 1) return;
    auto* chart = dynamic_cast<ChartDTC*>(page_->at(chosen.front()).control.get());
    if (!chart) return;
    const page::LoadedControl& control = page_->at(chosen.front());
    keepUnmodifiedUnlessChanged({chart}, [&] {
        ChartEditor editor(*chart, QSize(control.site->width(), control.site->height()), this);
        // This leaves only the lambda; the comparison and the refresh below still run after
        // Cancel.
        if (editor.exec() != QDialog::Accepted) return;
        // Resizing inside the edit makes the size part of the comparison, so OK with nothing
        // changed leaves an unmodified page unmodified.
        page_->resize(chosen.front(), editor.pageSize().width(), editor.pageSize().height());
    });
    refreshViews();
}

// Null when nothing or more than one control is selected, or when the one selected is no chart.
// updateActions() enables the chart's actions by this same test.
ChartDTC* DesignerWindow::selectedChart() const {
    std::vector<size_t> chosen = selection();
    return chosen.size() == 1 ? dynamic_cast<ChartDTC*>(page_->at(chosen.front()).control.get()) : nullptr;
}

void DesignerWindow::importData(bool workbook) {
    ChartDTC* chart = selectedChart();
    if (!chart) return;
    std::string document;
    if (workbook) {
        content::frmXlsParser dialog(this);
        dialog.exec();
        // The result is read from the dialog after it closes; an empty string, not the return
        // value of exec(), marks an import that gave nothing.
        document = dialog.xml;
    } else {
        content::frmCsvParser dialog(this);
        dialog.exec();
        document = dialog.xml;
    }
    // Cancelled or failed (and said why): the chart keeps its data.
    if (document.empty()) return;
    if (content::SetButtonPressed(*chart, document)) refreshViews();
}

} // namespace pv::designer
