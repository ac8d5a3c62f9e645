#include "designer/ChartEditor.h"

#include "controls/ChartDTC.h"
#include "engine/DtcError.h"
#include "pages/Properties.h"
#include "ui/Guard.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv::designer {

namespace {

// The persisted form inside the editor's markup: between "<!--PV3D" and the next "-->".
std::string PersistedForm(const std::string& markup) {
    const std::string start = "<!--PV3D";
    size_t from = markup.find(start);
    size_t close = from == std::string::npos ? from : markup.find("-->", from + start.size());
    if (close == std::string::npos)
        throw DtcError(ErrBadFileFormat, "The chart editor's markup (section \"CF.4.5\") holds no chart properties",
                       "ChartEditor");
    return markup.substr(from + start.size(), close - from - start.size());
}

} // namespace

ChartEditor::ChartEditor(ChartDTC& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
    setObjectName("ChartEditor");
    setWindowTitle("Edit Chart");
    auto* layout = new QVBoxLayout(this);
    editor_ = new pages::Properties(this);
    layout->addWidget(editor_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("cmdOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cmdCancel");
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    editor_->SetValue(chart_.GetPropertiesBytes());
    connect(buttons, &QDialogButtonBox::accepted, this, ui::Guard("ChartEditor", [this] {
                if (takeBack()) accept();
            }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool ChartEditor::takeBack() {
    return ui::Guarded(
        [this] {
            std::string hex = PersistedForm(editor_->GetValue());
            chart_.SetPropertiesBytes(hex);
            chart_.FireCustomPropertyChange();
        },
        "ChartEditor");
}

} // namespace pv::designer
