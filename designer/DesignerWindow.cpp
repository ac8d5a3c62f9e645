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
#include "designer/PropertyFrame.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "ui/Guard.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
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

namespace {

const char* const Title = "Plotvane Designer";
const char* const PageFilter = "HTML pages (*.html *.htm);;All files (*)";

std::string FileName(const std::string& path) {
    return path.empty() ? std::string("Untitled") : path.substr(path.find_last_of('/') + 1);
}

void ShowProblem(const std::string& text) { messageBoxes().show(Title, text, MsgIcon::Exclamation, MsgButtons::OK); }

} // namespace

DesignerWindow::DesignerWindow(const std::string& path, QWidget* parent) : QMainWindow(parent) {
    setObjectName("Designer");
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

    connect(lstControls, &QTableWidget::itemSelectionChanged, this, ui::Guard("Designer", [this] {
                if (!updating_) selectionEdited();
            }));
    connect(lstControls, &QTableWidget::cellDoubleClicked, this, ui::Guard("Designer", [this] { showProperties(); }));
    connect(txtName, &QLineEdit::editingFinished, this, ui::Guard("Designer", [this] { renameSelected(); }));
    connect(txtWidth, &QSpinBox::valueChanged, this, ui::Guard("Designer", [this] { resizeSelected(); }));
    connect(txtHeight, &QSpinBox::valueChanged, this, ui::Guard("Designer", [this] { resizeSelected(); }));
}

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
        if (!mayDiscard()) return;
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
    actQuit = action(file, "actQuit", "&Quit", QKeySequence::Quit, [this] { close(); });

    QMenu* insertMenu = menuBar()->addMenu("&Insert");
    actInsertChart = action(insertMenu, "actInsertChart", "&Chart", QKeySequence(), [this] { insert("chart"); });
    actInsertButton = action(insertMenu, "actInsertButton", "&Button", QKeySequence(), [this] { insert("button"); });
    snippetMenu = insertMenu->addMenu("&Snippet");
    snippetMenu->setObjectName("snippetMenu");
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
    lstControls->addAction(actDelete);
    pageView->addAction(actDelete);
}

void DesignerWindow::fillSnippetMenu() {
    snippetMenu->clear();
    std::vector<std::string> names = ui::SplitList(SnippetDTC::GetSnippets());
    if (names.empty()) {
        snippetMenu->addAction("(no snippets in SNIPPET.DAT)")->setEnabled(false);
        return;
    }
    for (const std::string& name : names) {
        QAction* made = snippetMenu->addAction(ui::FromCp1252(name));
        made->setObjectName(QString::fromStdString("actInsertSnippet_" + name));
        connect(made, &QAction::triggered, this, ui::Guard("Designer", [this, name] { insert("snippet", name); }));
    }
}

bool DesignerWindow::openPage(const std::string& path) {
    std::unique_ptr<page::DesignedPage> opened;
    if (!ui::Guarded([&] { opened = std::make_unique<page::DesignedPage>(path); }, "Designer")) return false;
    page_ = std::move(opened);
    rebuild();
    return true;
}

void DesignerWindow::rebuild() {
    page_->onChanged([this] { updateTitle(); });
    for (ControlView* view : views_) delete view;
    views_.clear();
    for (size_t i = 0; i < page_->count(); ++i) {
        auto* view = new ControlView(page_->at(i), pageView);
        pageLayout->insertWidget(static_cast<int>(i), view, 0, Qt::AlignLeft);
        connect(view, &ControlView::clicked, this, ui::Guard("Designer", [this, i](bool adding) {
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
                    if (selection() != std::vector<size_t>{i}) select({i});
                    showMenuAt(at);
                }));
        views_.push_back(view);
    }
    refreshList();
    updateTitle();
    updateActions();
}

void DesignerWindow::refreshViews() {
    for (ControlView* view : views_) view->refresh();
    refreshList();
}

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
            if (!item) lstControls->setItem(static_cast<int>(i), column, item = new QTableWidgetItem);
            item->setText(cells[column]);
        }
    }
    updating_ = false;
    select(chosen);
}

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
    if (!indexes.empty() && indexes.back() < page_->count())
        lstControls->selectionModel()->setCurrentIndex(lstControls->model()->index(static_cast<int>(indexes.back()), 0),
                                                       QItemSelectionModel::NoUpdate);
    updating_ = false;
    selectionEdited();
}

void DesignerWindow::selectionEdited() {
    std::vector<size_t> chosen = selection();
    for (size_t i = 0; i < views_.size(); ++i)
        views_[i]->setSelected(std::find(chosen.begin(), chosen.end(), i) != chosen.end());
    // The fields show the first selected control; changing them does not feed back here.
    bool one = !chosen.empty();
    QSignalBlocker quietName(txtName), quietWidth(txtWidth), quietHeight(txtHeight);
    if (one) {
        const page::LoadedControl& control = page_->at(chosen.front());
        txtName->setText(QString::fromStdString(control.site->name()));
        txtWidth->setValue(control.site->width());
        txtHeight->setValue(control.site->height());
    } else {
        txtName->clear();
    }
    updateActions();
}

void DesignerWindow::updateActions() {
    std::vector<size_t> chosen = selection();
    bool any = !chosen.empty(), single = chosen.size() == 1;
    for (QWidget* field : std::initializer_list<QWidget*>{txtName, txtWidth, txtHeight}) field->setEnabled(single);
    actProperties->setEnabled(any);
    actDelete->setEnabled(any);
    actRename->setEnabled(single);
    bool chart = selectedChart() != nullptr;
    for (QAction* onChart : {actEditChart, actImportText, actImportSheet}) onChart->setEnabled(chart);
    importMenu->setEnabled(chart);
    actMoveUp->setEnabled(single && chosen.front() > 0);
    actMoveDown->setEnabled(single && chosen.front() + 1 < page_->count());
}

void DesignerWindow::updateTitle() {
    setWindowTitle(ui::FromPath(FileName(page_->path())) + "[*] - " + Title);
    setWindowModified(page_->modified());
    size_t count = page_->count();
    lblStatus->setText(ui::FromPath(page_->path().empty() ? std::string("New page") : page_->path()) +
                       QString("    %1 control%2").arg(count).arg(count == 1 ? "" : "s"));
}

void DesignerWindow::insert(const std::string& className, const std::string& snippet) {
    // The new control goes before the body's end, which need not be after every other control.
    std::string name = page_->insert(className, snippet).site->name();
    rebuild();
    select({page_->indexOf(name)});
}

void DesignerWindow::deleteSelected() {
    std::vector<size_t> chosen = selection();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) page_->remove(*it);
    rebuild();
    if (!chosen.empty() && page_->count() > 0) select({std::min(chosen.front(), page_->count() - 1)});
}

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
    if (name == page_->at(index).site->name()) return;
    try {
        page_->rename(index, name);
    } catch (const DtcError& e) {
        ShowProblem(e.description());
    }
    refreshViews();
}

void DesignerWindow::resizeSelected() {
    std::vector<size_t> chosen = selection();
    if (chosen.size() == 1) resizeControl(chosen.front(), txtWidth->value(), txtHeight->value());
}

void DesignerWindow::resizeControl(size_t index, int width, int height) {
    page_->resize(index, width, height);
    views_.at(index)->refresh();
    refreshList();
}

std::vector<DesignTimeControl*> DesignerWindow::selectedControls() const {
    std::vector<DesignTimeControl*> controls;
    for (size_t index : selection()) controls.push_back(page_->at(index).control.get());
    return controls;
}

void DesignerWindow::showProperties() {
    std::vector<DesignTimeControl*> controls = selectedControls();
    if (controls.empty()) return;
    PropertyFrame frame(controls, this);
    connect(&frame, &PropertyFrame::applied, this, [this] { refreshViews(); });
    frame.exec();
}

void DesignerWindow::editChart() {
    std::vector<size_t> chosen = selection();
    if (chosen.size() != 1) return;
    auto* chart = dynamic_cast<ChartDTC*>(page_->at(chosen.front()).control.get());
    if (!chart) return;
    const page::LoadedControl& control = page_->at(chosen.front());
    ChartEditor editor(*chart, QSize(control.site->width(), control.site->height()), this);
    if (editor.exec() != QDialog::Accepted) return;
    page_->resize(chosen.front(), editor.pageSize().width(), editor.pageSize().height());
    refreshViews();
}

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

bool DesignerWindow::save() {
    if (page_->path().empty()) return saveAs();
    bool saved = ui::Guarded([this] { page_->save(); }, "Designer");
    if (!saved) ShowProblem("The page was not saved; the file " + page_->path() + " is as it was.");
    updateTitle();
    return saved;
}

bool DesignerWindow::saveAs() {
    std::optional<std::string> path = dialogs().saveFile("Save Page As", PageFilter, page_->path());
    if (!path) return false;
    bool saved = ui::Guarded([&] { page_->save(*path); }, "Designer");
    if (!saved) ShowProblem("The page was not saved to " + *path + ".");
    updateTitle();
    return saved;
}

void DesignerWindow::preview() {
    if (!previewDir_ || !previewDir_->isValid()) previewDir_ = std::make_unique<QTemporaryDir>();
    if (!previewDir_->isValid()) throw DtcError(ErrPathFileAccess, "No temporary folder for the preview", "Designer");
    std::string shown = page_->renderPreview(ui::ToPath(previewDir_->path()));
    if (!openBrowser_(shown)) ShowProblem("No browser could be started. The preview is in " + shown + ".");
}

bool DesignerWindow::mayDiscard() {
    if (!page_->modified()) return true;
    MsgAnswer answer = messageBoxes().show(Title, "Save the changes to " + FileName(page_->path()) + "?",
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
