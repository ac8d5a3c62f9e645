/*
 * Validates a content document before touching the chart: a refused text returns false ahead of
 * the property write, the change notice and the engine update.
 */
#include "content/ChartContents.h"

#include "controls/ChartDTC.h"
#include "platform/MessageBoxes.h"

namespace pv::content {

bool SetButtonPressed(ChartDTC& chart, const std::string& xml) {
    if (!chart.getDiagram()->isValidXmlContents(xml)) {
        messageBoxes().show("", "Cannot show malformatted XML", MsgIcon::None, MsgButtons::OK);
        return false;
    }
    chart.SetProperty("Contents", xml);
    chart.FireCustomPropertyChange();
    chart.XmlContents(xml);
    return true;
}

} // namespace pv::content
