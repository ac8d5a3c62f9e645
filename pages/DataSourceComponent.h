#pragma once
// A component a page shows for the chart's data or settings (the customizer, the content and
// database editors): it loads its fields from the chart's custom properties through its page
// (Discard), writes them back through it (Accept) and tells it of every edit. Components are
// created by class identifier (platform/Component.h); the page that shows one becomes its parent
// and owner.

#include "pages/PageContainer.h"
#include "platform/Component.h"

#include <QWidget>

#include <memory>

namespace pv::pages {

class DataSourceComponent : public QWidget, public Component {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Writes the edits into the chart's custom properties through the page.
    virtual void Accept() = 0;
    // Reloads the fields from the chart's custom properties through the page.
    virtual void Discard() = 0;
    // Called at every refresh of the page.
    virtual void Refresh() {}
    // Set by the page: every control of the component shown and enabled, or hidden and disabled.
    virtual void setEnabledFlag(bool enabled);

protected:
    // The page the component is placed in; a DtcError when it is placed in none.
    PageContainer& container() const;
};

// What a widget component's maker gives the factory: the new widget, deleted with its last
// reference only while no window has taken it as a child (then the window deletes it).
template <class Widget> std::shared_ptr<Component> MadeComponent(Widget* made) {
    return std::shared_ptr<Widget>(made, [](Widget* widget) {
        if (!widget->parent()) delete widget;
    });
}
// The component of `classId`, made a child of `page`; a DtcError when the identifier names no
// component or no data-source component.
DataSourceComponent* CreateComponentIn(const std::string& classId, QWidget* page);

} // namespace pv::pages
