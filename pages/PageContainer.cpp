/*
 * Links a component to the page around it by climbing the parent chain, so the component needs no
 * pointer to its container. Property calls go to whichever chart the container names at that
 * moment.
 */
#include "pages/PageContainer.h"

#include "base/DtcError.h"
#include "controls/ChartDTC.h"

#include <QWidget>

namespace pv::pages {

std::string PageContainer::GetValue(const std::string& key) {
    ChartDTC* chart = containedChart();
    return chart ? chart->CustomProperties()->atGet(key) : std::string();
}

void PageContainer::SetValue(const std::string& key, const std::string& val) {
    if (ChartDTC* chart = containedChart()) chart->CustomProperties()->atPut(key, val, false);
}

void PageContainer::SetButtonPressed(const std::string&) {
    throw DtcError(ErrNoSuchProperty, "Object doesn't support this property or method", "PageContainer.SetButtonPressed");
}

PageContainer* ContainerOf(const QWidget* component) {
    // The climb starts at the parent, so a component that is itself a container does not find
    // itself. The dynamic_cast is needed because QWidget and PageContainer are unrelated bases.
    for (QWidget* around = component ? component->parentWidget() : nullptr; around; around = around->parentWidget())
        if (auto* container = dynamic_cast<PageContainer*>(around)) return container;
    return nullptr;
}

void RaiseChangedEventQuietly(const QWidget* component) {
    try {
        if (PageContainer* container = ContainerOf(component)) container->RaiseChangedEvent();
    } catch (const DtcError&) {
        // The form's own changed flag is set; its container's report is a courtesy.
    }
}

} // namespace pv::pages
