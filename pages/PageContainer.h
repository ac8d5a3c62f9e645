#pragma once
// What a page offers the component placed in it (the Format and Events forms, and the
// customizer, content and database editors to come): the chart's custom properties to read and
// write, a way to report an edit, and, on the Contents page, a way to apply a content document at
// once. The property pages that hold a component and the tabbed editor both offer it; a component
// finds its container among the widgets around it.

#include <string>

class QWidget;

namespace pv {
class ChartDTC;
}

namespace pv::pages {

class PageContainer {
public:
    virtual ~PageContainer() = default;

    // The chart's custom property `key`; empty text when it is absent or there is no chart.
    virtual std::string GetValue(const std::string& key);
    // Stores `val` under `key` in the chart's custom properties; an empty value for a key that is
    // not there yet is not added.
    virtual void SetValue(const std::string& key, const std::string& val);
    // A component inside was edited.
    virtual void RaiseChangedEvent() = 0;
    // Applies a content document to the chart at once. Only the Contents page can: elsewhere a
    // DtcError says so.
    virtual void SetButtonPressed(const std::string& xml);

protected:
    // The chart whose custom properties GetValue and SetValue reach; none leaves both idle.
    virtual ChartDTC* containedChart() const = 0;
};

// The container of a component: the nearest widget around `component` that is one; none when
// there is none.
PageContainer* ContainerOf(const QWidget* component);

// Tells the container of `component` that it was edited, ignoring a missing container and any
// failure of its report (the Format and Events forms work wherever they are placed).
void RaiseChangedEventQuietly(const QWidget* component);

} // namespace pv::pages
