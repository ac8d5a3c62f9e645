/*
 * Shows a chart's properties in an editor inside a dialog and, on OK, carries the result back into
 * the chart. The chart's size on the page is lent to the editor as WIDTH and HEIGHT when the chart
 * has none of its own. takeBack reverses this: whole pixel sizes go to the page size and leave the
 * chart's properties. Cancel never calls takeBack.
 */
#include "designer/ChartEditor.h"

#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "controls/ChartDTC.h"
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

// A size in whole pixels (1 to 32767), or 0 for anything else (a percentage stays a run-time size).
int PixelSize(const std::string& text) {
    std::optional<double> value = MiscModule::ParseDecimal(text);
    // The range is tested before the casts, so the value is known to fit an int. "400" gives 400,
    // while 400.5 differs from its whole part and gives 0.
    if (!value || *value < 1 || *value > 32767 || *value != static_cast<int>(*value)) return 0;
    return static_cast<int>(*value);
}

} // namespace

ChartEditor::ChartEditor(ChartDTC& chart, QSize pageSize, QWidget* parent)
    : QDialog(parent), chart_(chart), pageSize_(pageSize) {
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
    DictionaryRef shown = editor_->preview().CustomProperties();
    // This must follow SetValue, since it fills only the gaps in the properties just loaded.
    if (shown->atGet("WIDTH").empty()) shown->atPut("WIDTH", std::to_string(pageSize.width()));
    if (shown->atGet("HEIGHT").empty()) shown->atPut("HEIGHT", std::to_string(pageSize.height()));
    connect(buttons, &QDialogButtonBox::accepted, this, ui::Guard("ChartEditor", [this] {
                if (takeBack()) accept();
            }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool ChartEditor::takeBack() {
    return ui::Guarded(
        [this] {
            // Markup without a persisted form throws here, before the chart has been touched.
            std::string hex = PersistedForm(editor_->GetValue());
            chart_.SetPropertiesBytes(hex);
            int width = PixelSize(chart_.GetProperty("WIDTH")), height = PixelSize(chart_.GetProperty("HEIGHT"));
            if (width > 0) {
                chart_.CustomProperties()->removeKey("WIDTH");
                pageSize_.setWidth(width);
            }
            if (height > 0) {
                chart_.CustomProperties()->removeKey("HEIGHT");
                pageSize_.setHeight(height);
            }
            // The change is announced last, when the size keys have been removed and the page size
            // is up to date.
            chart_.FireCustomPropertyChange();
        },
        "ChartEditor");
}

} // namespace pv::designer
