// The designer window's page view: the list of controls beside the page with each control's
// design-time look, and the selection they share.

#include "designer/DesignerWindow.h"

#include "controls/page/DesignedPage.h"
#include "designer/ControlView.h"
#include "designer/DesignerText.h"
#include "ui/Guard.h"
#include "ui/Text.h"

#include <QAction>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace pv::designer {

// The order counts: buildActions() needs the widgets, and page_ must hold an empty page before a
// path is tried, so that a file that fails to open leaves a new page in the window. The rebuild()
// at the end covers that case and the one without a path.
DesignerWindow::DesignerWindow(const std::string& path, QWidget* parent) : QMainWindow(parent) {
    setObjectName("Designer");
    // False means that nothing could be started; preview() then tells the author where the preview
    // is.
    openBrowser_ = [](const std::string& pagePath) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(ui::FromPath(pagePath)));
    };
    buildWindow();
    buildActions();
    page_ = std::make_unique<page::DesignedPage>(std::string());
    if (!path.empty()) openPage(path);
    rebuild();
    resize(980, 640);
}

DesignerWindow::~DesignerWindow() {
    // The views refer to the page's controls.
    for (ControlView* view : views_) delete view;
    views_.clear();
}

void DesignerWindow::buildWindow() {
    auto* splitter = new QSplitter(this);
    splitter->setObjectName("splitter");

    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(8, 8, 4, 8);
    auto* listLabel = new QLabel("&Controls:", side);
    sideLayout->addWidget(listLabel);
    lstControls = new QTableWidget(0, 3, side);
    lstControls->setObjectName("lstControls");
    lstControls->setHorizontalHeaderLabels({"Class", "Name", "Size"});
    lstControls->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstControls->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstControls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstControls->verticalHeader()->hide();
    lstControls->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstControls->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lstControls->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    listLabel->setBuddy(lstControls);
    sideLayout->addWidget(lstControls, 1);

    auto* form = new QFormLayout;
    txtName = new QLineEdit(side);
    txtName->setObjectName("txtName");
    txtWidth = new QSpinBox(side);
    txtWidth->setObjectName("txtWidth");
    txtHeight = new QSpinBox(side);
    txtHeight->setObjectName("txtHeight");
    for (QSpinBox* box : {txtWidth, txtHeight}) {
        box->setRange(1, 32767);
        box->setSuffix(" px");
        // The value changes only when typing is finished: entering 250 resizes the control once,
        // not to 2, 25 and 250 in turn.
        box->setKeyboardTracking(false);
    }
    form->addRow("&Name:", txtName);
    form->addRow("&Width:", txtWidth);
    form->addRow("&Height:", txtHeight);
    sideLayout->addLayout(form);

    auto* scroll = new QScrollArea(splitter);
    scroll->setObjectName("pageScroll");
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);
    pageView = new QWidget;
    pageView->setObjectName("pageView");
    pageLayout = new QVBoxLayout(pageView);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    pageLayout->setSpacing(16);
    // The stretch stays the last item, as rebuild() inserts each view before it; it takes up the
    // spare height and keeps the controls at the top.
    pageLayout->addStretch(1);
    scroll->setWidget(pageView);
    // The page is white, as a browser shows it.
    pageView->setAutoFillBackground(true);
    pageView->setBackgroundRole(QPalette::Base);

    splitter->addWidget(side);
    splitter->addWidget(scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 700});
    setCentralWidget(splitter);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    statusBar()->addWidget(lblStatus, 1);

    setTabOrder(lstControls, txtName);
    setTabOrder(txtName, txtWidth);
    setTabOrder(txtWidth, txtHeight);

    // updating_ mutes the changes that refreshList() and select() make themselves; otherwise
    // half-made selections would reach the views and fields.
    connect(lstControls, &QTableWidget::itemSelectionChanged, this, ui::Guard("Designer", [this] {
                if (!updating_) selectionEdited();
            }));
    connect(lstControls, &QTableWidget::cellDoubleClicked, this, ui::Guard("Designer", [this] { showProperties(); }));
    connect(txtName, &QLineEdit::editingFinished, this, ui::Guard("Designer", [this] { renameSelected(); }));
    connect(txtWidth, &QSpinBox::valueChanged, this, ui::Guard("Designer", [this] { resizeSelected(); }));
    connect(txtHeight, &QSpinBox::valueChanged, this, ui::Guard("Designer", [this] { resizeSelected(); }));
}

// The file is loaded into a separate object first, so a failure returns false with the current
// page and its views untouched. Unsaved changes are not asked about here; the Open action does
// that before calling.
bool DesignerWindow::openPage(const std::string& path) {
    std::unique_ptr<page::DesignedPage> opened;
    if (!ui::Guarded([&] { opened = std::make_unique<page::DesignedPage>(path); }, "Designer")) return false;
    page_ = std::move(opened);
    rebuild();
    return true;
}

// Needed whenever page_ is replaced or controls are added, removed or reordered: each view refers
// to one control, and its handlers hold that control's index. For changes within the controls
// refreshViews() is enough.
void DesignerWindow::rebuild() {
    // The callback belongs to the page object, so a new page has to be given it again.
    page_->onChanged([this] { updateTitle(); });
    for (ControlView* view : views_) delete view;
    views_.clear();
    for (size_t i = 0; i < page_->count(); ++i) {
        auto* view = new ControlView(page_->at(i), pageView);
        pageLayout->insertWidget(static_cast<int>(i), view, 0, Qt::AlignLeft);
        connect(view, &ControlView::clicked, this, ui::Guard("Designer", [this, i](bool adding) {
                    // With Ctrl or Shift the control joins the selection, otherwise it replaces
                    // it. A control that is already selected stays so: with 0 and 2 selected,
                    // adding 2 changes nothing, and adding 1 gives 0, 2 and 1.
                    std::vector<size_t> chosen = adding ? selection() : std::vector<size_t>{};
                    if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) chosen.push_back(i);
                    select(chosen);
                }));
        connect(view, &ControlView::doubleClicked, this, ui::Guard("Designer", [this, i] {
                    select({i});
                    showProperties();
                }));
        connect(view, &ControlView::resizeRequested, this,
                ui::Guard("Designer", [this, i](int width, int height) { resizeControl(i, width, height); }));
        connect(view, &ControlView::menuRequested, this, ui::Guard("Designer", [this, i](const QPoint& at) {
                    // The menu acts on the control under the pointer alone, so a selection of
                    // several is reduced to it.
                    if (selection() != std::vector<size_t>{i}) select({i});
                    showMenuAt(at);
                }));
        views_.push_back(view);
    }
    // This keeps the selected row numbers, which may now mean other controls; callers that changed
    // the order or count select anew afterwards.
    refreshList();
    updateTitle();
    updateActions();
}

void DesignerWindow::refreshViews() {
    for (ControlView* view : views_) view->refresh();
    refreshList();
}

// Writes the table again from the page and restores the selection. Ending in select() also brings
// the fields, views and actions up to date, so callers need not do it.
void DesignerWindow::refreshList() {
    std::vector<size_t> chosen = selection();
    updating_ = true;
    lstControls->setRowCount(static_cast<int>(page_->count()));
    for (size_t i = 0; i < page_->count(); ++i) {
        const page::LoadedControl& control = page_->at(i);
        const QString cells[] = {QString::fromStdString(control.className), QString::fromStdString(control.site->name()),
                                 QString("%1 x %2").arg(control.site->width()).arg(control.site->height())};
        for (int column = 0; column < 3; ++column) {
            auto* item = lstControls->item(static_cast<int>(i), column);
            // Cells are made once, then owned by the table and reused, so later refreshes only
            // change their text.
            if (!item) lstControls->setItem(static_cast<int>(i), column, item = new QTableWidgetItem);
            item->setText(cells[column]);
        }
    }
    updating_ = false;
    select(chosen);
}

// Gives the selected indexes in ascending order without duplicates, which deleteSelected() and the
// uses of front() rely on. The check against the page's count matters after a removal, when the
// table still has its old rows until refreshList() runs.
std::vector<size_t> DesignerWindow::selection() const {
    std::set<size_t> rows;
    for (const QModelIndex& index : lstControls->selectionModel()->selectedRows())
        if (static_cast<size_t>(index.row()) < page_->count()) rows.insert(static_cast<size_t>(index.row()));
    return {rows.begin(), rows.end()};
}

void DesignerWindow::select(const std::vector<size_t>& indexes) {
    updating_ = true;
    lstControls->clearSelection();
    for (size_t index : indexes) {
        if (index >= page_->count()) continue;
        lstControls->selectionModel()->select(lstControls->model()->index(static_cast<int>(index), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The last index given, the control just clicked, becomes the current row, where the arrow
    // keys go on from. NoUpdate keeps this from altering the selection.
    if (!indexes.empty() && indexes.back() < page_->count())
        lstControls->selectionModel()->setCurrentIndex(lstControls->model()->index(static_cast<int>(indexes.back()), 0),
                                                       QItemSelectionModel::NoUpdate);
    updating_ = false;
    // Called directly, since the table's own signals were muted above; this way it runs once for
    // the whole change.
    selectionEdited();
}

// Carries the list's selection, which is the only record of it, to the outlines of the views, the
// fields and the actions.
void DesignerWindow::selectionEdited() {
    std::vector<size_t> chosen = selection();
    for (size_t i = 0; i < views_.size(); ++i)
        views_[i]->setSelected(std::find(chosen.begin(), chosen.end(), i) != chosen.end());
    // The fields show the first selected control; changing them does not feed back here.
    bool one = !chosen.empty();
    // Without the blockers, going from a control of 100 x 50 to one of 200 x 80 would resize the
    // second to 200 x 50, as setting the width would call resizeSelected() while the height box
    // still held 50.
    QSignalBlocker quietName(txtName), quietWidth(txtWidth), quietHeight(txtHeight);
    if (one) {
        const page::LoadedControl& control = page_->at(chosen.front());
        txtName->setText(QString::fromStdString(control.site->name()));
        txtWidth->setValue(control.site->width());
        txtHeight->setValue(control.site->height());
    } else {
        // The size boxes keep their last numbers; updateActions() disables them along with the
        // name.
        txtName->clear();
    }
    updateActions();
}

void DesignerWindow::updateActions() {
    std::vector<size_t> chosen = selection();
    bool any = !chosen.empty(), single = chosen.size() == 1;
    // Name and size can be edited for one control only, while properties and deletion take
    // several.
    for (QWidget* field : std::initializer_list<QWidget*>{txtName, txtWidth, txtHeight}) field->setEnabled(single);
    actProperties->setEnabled(any);
    actDelete->setEnabled(any);
    actRename->setEnabled(single);
    bool chart = selectedChart() != nullptr;
    for (QAction* onChart : {actEditChart, actImportText, actImportSheet}) onChart->setEnabled(chart);
    importMenu->setEnabled(chart);
    // single is tested first, so front() is not reached on an empty selection. Of three controls,
    // index 0 can only move down and index 2 only up.
    actMoveUp->setEnabled(single && chosen.front() > 0);
    actMoveDown->setEnabled(single && chosen.front() + 1 < page_->count());
}

void DesignerWindow::updateTitle() {
    // Qt shows its modified mark in place of [*], or nothing, as setWindowModified() tells it.
    setWindowTitle(ui::FromPath(PageFileName(page_->path())) + "[*] - " + DesignerTitle);
    setWindowModified(page_->modified());
    size_t count = page_->count();
    // One control reads "1 control"; every other count, zero included, gets the plural.
    lblStatus->setText(ui::FromPath(page_->path().empty() ? std::string("New page") : page_->path()) +
                       QString("    %1 control%2").arg(count).arg(count == 1 ? "" : "s"));
}

} // namespace pv::designer
