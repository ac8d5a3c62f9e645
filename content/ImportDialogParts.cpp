/*
 * Builds the widgets that the import dialogs have in common and tests whether a chosen path can be
 * read. The foot is made in two steps, first the widgets, then their placement in the caller's
 * layout. The pointers come back in a struct that owns nothing and is there for the dialog to use.
 */
#include "content/ImportDialogParts.h"

#include "ui/NamedWidget.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <cstdio>
#include <sys/stat.h>

namespace pv::content {

QTableWidget* PreviewTable(const char* name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The row height follows the font, with 6 pixels to spare, so a larger font gets taller rows.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setMinimumHeight(140);
    return table;
}

ImportDialogFoot AddImportDialogFoot(QWidget* dialog, QVBoxLayout* layout) {
    ImportDialogFoot foot{};
    foot.ckFirstRow = ui::NamedWidget<QCheckBox>("ckFirstRow", "First Row Contains Column Labels", dialog);
    foot.ckFirstCol = ui::NamedWidget<QCheckBox>("ckFirstCol", "First Column Contains Row Labels", dialog);

    foot.lblPreview = new QLabel("Preview:", dialog);
    foot.lblPreview->setObjectName("lblPreview");
    foot.lblPreview->setWordWrap(true);
    // Keeps Qt from guessing that a caption with tags in it is rich text.
    foot.lblPreview->setTextFormat(Qt::PlainText);
    foot.grdPreview = PreviewTable("grdPreview", dialog);
    foot.lblPreview->setBuddy(foot.grdPreview);

    foot.cmdImport = ui::NamedWidget<QPushButton>("cmdImport", "Import", dialog);
    foot.cmdCancel = ui::NamedWidget<QPushButton>("cmdCancel", "Cancel", dialog);
    foot.cmdImport->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(foot.cmdImport);
    buttons->addWidget(foot.cmdCancel);

    layout->addWidget(foot.ckFirstRow);
    layout->addWidget(foot.ckFirstCol);
    layout->addSpacing(4);
    layout->addWidget(foot.lblPreview);
    // The stretch factor lets the preview take up spare height when the dialog grows.
    layout->addWidget(foot.grdPreview, 1);
    layout->addLayout(buttons);
    return foot;
}

bool CanOpenForReading(const std::string& path) {
    if (path.empty()) return false;
    struct stat info {};
    // fopen can succeed on a directory in read mode, so the type is checked first; a path that
    // stat cannot reach counts as unreadable.
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

} // namespace pv::content
