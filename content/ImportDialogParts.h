#pragma once
// Pieces the two import dialogs share.

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace pv::content {

// The preview table: read only, rows in alternating colours.
QTableWidget* PreviewTable(const char* name, QWidget* parent);

// The lower half both dialogs share: the two label check boxes, the preview and the buttons.
struct ImportDialogFoot {
    QCheckBox* ckFirstRow;
    QCheckBox* ckFirstCol;
    QLabel* lblPreview;
    QTableWidget* grdPreview;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
};
// Makes the foot's widgets and adds them, in their order, to the end of `layout`.
ImportDialogFoot AddImportDialogFoot(QWidget* dialog, QVBoxLayout* layout);

// Whether the file can be opened for reading (a folder cannot): opened and closed at once.
bool CanOpenForReading(const std::string& path);

} // namespace pv::content
