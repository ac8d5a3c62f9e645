#pragma once
// The text-file import "Import File": a delimited text file (comma-separated, tab-separated and
// the like) to a content document. The caller shows the dialog modally and reads `xml` after it
// closes: the document, or empty when the author cancelled or the import failed. The file, the
// separator, the qualifier and the character set are remembered from one opening to the next for
// as long as the program runs; the two check boxes start checked at every opening. A preview
// shows the first rows as they will be split.

#include "content/TextImport.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pv::content {

class frmCsvParser : public QDialog {
    Q_OBJECT
  public:
    explicit frmCsvParser(QWidget* parent = nullptr);

    std::string xml;

    // The choices of the character-set list, in its order: the caption and the import's name.
    enum Charset { AutomaticCharset, Utf8Charset, Windows1252Charset };
    struct CharsetChoice {
        const char* caption;
        const char* encoding;
    };
    static constexpr CharsetChoice CharsetChoices[] = {
        {"Automatic", "auto"},
        {"Unicode (UTF-8)", "utf-8"},
        {"Western Europe (Windows-1252)", "windows-1252"},
        {"Unicode (UTF-16)", "UTF-16"},
        {"Western Europe (ISO-8859-1)", "ISO-8859-1"},
        {"Central Europe (Windows-1250)", "WINDOWS-1250"},
        {"Central Europe (ISO-8859-2)", "ISO-8859-2"},
        {"Cyrillic (Windows-1251)", "WINDOWS-1251"},
        {"Greek (Windows-1253)", "WINDOWS-1253"},
        {"Japanese (Shift-JIS)", "SHIFT_JIS"},
        {"Chinese Simplified (GB18030)", "GB18030"},
        {"Korean (EUC-KR)", "EUC-KR"},
    };

    // Forgets the remembered choices, as at the program's start.
    static void ForgetChoices();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void connectHandlers();
    // Each opening shows the remembered choices.
    void load();
    void separatorChosen(const std::string& separator);
    void checkImport();
    void updatePreview();
    void browse();
    void import();
    bool separatorUsable() const;
    TextImportOptions options() const;

    QLineEdit* txtFileName;
    QPushButton* cmdBrowse;
    QComboBox* cmbCharset;
    QRadioButton* rbComma;
    QRadioButton* rbTab;
    QRadioButton* rbSemicolon;
    QRadioButton* rbBlank;
    QRadioButton* rbOther;
    QLineEdit* txtOther;
    QRadioButton* rbNone;
    QRadioButton* rbSingleQuote;
    QRadioButton* rbDoubleQuote;
    QCheckBox* ckFirstRow;
    QCheckBox* ckFirstCol;
    QLabel* lblPreview;
    QTableWidget* grdPreview;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
};

} // namespace pv::content
