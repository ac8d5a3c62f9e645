#pragma once
// The designer: a page open for design. A list of its controls (class, name, size) beside the
// page with each control's design-time look; insert, delete, move, resize, rename, the controls'
// property pages, save (whole or not at all), preview in the desktop's browser, and a prompt
// before unsaved changes are lost.

#include <QMainWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;

namespace pv {
class ChartDTC;
class DesignTimeControl;
}
namespace pv::page {
class DesignedPage;
}

namespace pv::designer {

class ControlView;

class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    // Opens the page (a new one when the path is empty or the file does not exist yet).
    explicit DesignerWindow(const std::string& path = {}, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // False (and the error shown) when the page cannot be read; the window keeps what it had.
    bool openPage(const std::string& path);
    page::DesignedPage& page() { return *page_; }

    // The controls selected, in page order.
    std::vector<size_t> selection() const;
    void select(const std::vector<size_t>& indexes);

    // How a rendered preview reaches a browser; the desktop's browser unless replaced.
    void setBrowserOpener(std::function<bool(const std::string& pagePath)> opener) { openBrowser_ = std::move(opener); }

    // Save and Save As; false when nothing was written.
    bool save();
    bool saveAs();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildWindow();
    void fillSnippetMenu();
    void rebuild();
    void refreshViews();
    void refreshList();
    void selectionEdited();
    void updateActions();
    void updateTitle();
    bool mayDiscard();
    void insert(const std::string& className, const std::string& snippet = {});
    void deleteSelected();
    void move(int step);
    void renameSelected();
    void resizeSelected();
    void resizeControl(size_t index, int width, int height);
    void showProperties();
    // Runs an edit of the controls in a dialog; a page that was not modified before stays so
    // unless a control's persisted form changed.
    void keepUnmodifiedUnlessChanged(const std::vector<DesignTimeControl*>& controls, const std::function<void()>& edit);
    void editChart();
    // Opens the text or the workbook import dialog and gives a document it returns to the chart.
    void importData(bool workbook);
    ChartDTC* selectedChart() const;
    void preview();
    void showMenuAt(const QPoint& globalPosition);
    std::vector<DesignTimeControl*> selectedControls() const;

    std::unique_ptr<page::DesignedPage> page_;
    std::vector<ControlView*> views_;
    std::function<bool(const std::string&)> openBrowser_;
    std::unique_ptr<QTemporaryDir> previewDir_;
    bool updating_ = false;

    QTableWidget* lstControls;
    QLineEdit* txtName;
    QSpinBox* txtWidth;
    QSpinBox* txtHeight;
    QWidget* pageView;
    QVBoxLayout* pageLayout;
    QLabel* lblStatus;
    QMenu* snippetMenu;
    QMenu* controlMenu;
    QMenu* importMenu;
    QAction *actNew, *actOpen, *actSave, *actSaveAs, *actPreview, *actQuit;
    QAction *actInsertChart, *actInsertButton;
    QAction *actProperties, *actEditChart, *actRename, *actDelete, *actMoveUp, *actMoveDown, *actAbout;
    QAction *actImportText, *actImportSheet;
};

} // namespace pv::designer
