#pragma once
// The spreadsheet import "Import Excel File": a range of a worksheet to a content document. The
// caller shows the dialog modally and reads `xml` after it closes: the document, or empty when the
// author cancelled or the import failed. The workbook's file name is remembered from one opening
// to the next for as long as the program runs; the sheet, the range and the check boxes start
// afresh at every opening. A preview shows the chosen range as it will be imported.

#include "content/SheetImport.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pv {
class Workbook;
}

namespace pv::content {

class frmXlsParser : public QDialog {
    Q_OBJECT
  public:
    explicit frmXlsParser(QWidget* parent = nullptr);
    ~frmXlsParser() override;

    std::string xml;

    // Forgets the remembered file name, as at the program's start.
    static void ForgetChoices();

    // However the dialog closes, the workbook is closed with it.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void connectHandlers();
    void load();
    // Opens the remembered workbook (when it is one) and lists its sheets.
    void loadSheets();
    void fileTyped();
    void closeWorkbook();
    void updatePreview();
    void browse();
    void import();
    SheetImportOptions options() const;

    std::unique_ptr<Workbook> book_;
    std::string bookProblem_; // why the file could not be opened as a workbook

    QLineEdit* txtFileName;
    QPushButton* cmdBrowse;
    QComboBox* cmbSheets;
    QGroupBox* fRange;
    QLineEdit* txtOrigin;
    QLineEdit* txtCorner;
    QCheckBox* ckFirstRow;
    QCheckBox* ckFirstCol;
    QLabel* lblPreview;
    QTableWidget* grdPreview;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
};

} // namespace pv::content
