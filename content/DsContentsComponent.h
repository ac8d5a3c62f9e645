#pragma once
// The content editor the Contents page shows for a chart whose data is its own content document:
// the document as text to edit, imports from a text file or a workbook, and "Set", which checks
// the text and gives it to the chart at once. The chart keeps the text with every "&" written
// "&amp;".

#include "pages/DataSourceComponent.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pv::content {

class DsContentsComponent : public pages::DataSourceComponent {
    Q_OBJECT
public:
    static constexpr const char* ClassId = "PlotvaneDTC3D.DsContentsComponent";

    explicit DsContentsComponent(QWidget* parent = nullptr);

    void Accept() override;
    void Discard() override;
    bool Enabled() const;

private:
    void imported(const std::string& document);

    QLabel* Label1;
    QLabel* lblMessage;
    QPlainTextEdit* txtContents;
    QPushButton* cmdImportFile;
    QPushButton* cmdImportExcel;
    QPushButton* cmdSet;
    QPushButton* cmdTable;
    bool loading_ = false;
};

} // namespace pv::content
