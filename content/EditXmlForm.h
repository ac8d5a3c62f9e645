#pragma once
// "Chart Content": the chart's data as a grid, in a dialog. The caller sets `xml`, shows the
// dialog and reads `xml` back: the grid's document when accepted, unchanged otherwise.

#include <QDialog>

#include <string>

namespace pv::content {

class DsTableContentsComponent;

class EditXmlForm : public QDialog {
    Q_OBJECT
public:
    explicit EditXmlForm(QWidget* parent = nullptr);

    std::string xml;
    DsTableContentsComponent& grid() const { return *grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Loads `xml` into the grid, once, when the dialog is first shown.
    void load();

    DsTableContentsComponent* grid_;
    bool loaded_ = false;
};

} // namespace pv::content
