#pragma once
// The chart's data as a grid: a chart engine of its own ("tbl") in its table view, where a click
// or the arrow keys select a cell, with fields for the selected cell's value, its row and column
// labels and the document's three titles, and buttons that insert and delete rows and columns.
// Cells and labels change at once; titles on Accept.

#include "platform/Component.h"

#include <QWidget>

#include <memory>
#include <string>

class QLineEdit;
class QPushButton;

namespace pv::chart {
class ChartApplet;
}

namespace pv::content {

class CellGrid;

class DsTableContentsComponent : public QWidget, public Component {
    Q_OBJECT
public:
    static constexpr const char* ClassId = "PlotvaneDTC3D.DsTableContentsComponent";

    explicit DsTableContentsComponent(QWidget* parent = nullptr);
    ~DsTableContentsComponent() override;

    // The document with CR LF line ends (a long one as the engine formats it).
    std::string xml() const;
    // Loads a document (the caller checked it) and shows its titles.
    void setXml(const std::string& document);
    bool isValidXML(const std::string& text) const;
    chart::ChartApplet& tbl() const { return *tbl_; }

signals:
    void AcceptChanges();
    void DiscardChanges();

private:
    void build();
    void connectHandlers();
    void showSelection();
    void redraw();
    void insert(bool row);
    void remove(bool row);
    void accept();

    std::shared_ptr<chart::ChartApplet> tbl_;
    CellGrid* grid_;
    QPushButton* cmdInsertRow;
    QPushButton* cmdDeleteRow;
    QPushButton* cmdInsertCol;
    QPushButton* cmdDeleteCol;
    QLineEdit* txtColLabel;
    QLineEdit* txtRowLabel;
    QLineEdit* txtValue;
    QLineEdit* txtColTitle;
    QLineEdit* txtRowTitle;
    QLineEdit* txtValTitle;
    QPushButton* cmdAccept;
    QPushButton* cmdCancel;
};

} // namespace pv::content
