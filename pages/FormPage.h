#pragma once
// A property page that holds one tab form filling it and forwards to it (the Format and Events
// pages): the form edits the page's chart and reports its edits to the page, its container.

#include "pages/ChartPage.h"
#include "pages/PageContainer.h"

namespace pv::pages {

class FormPage : public ChartPage, public PageContainer {
    Q_OBJECT
public:
    // Takes `form`, a tab form, as its child.
    FormPage(const QString& caption, const char* name, PropertyPage* form, QWidget* parent = nullptr);

    PropertyPage& form() const { return *form_; }
    // The form was edited: the page is marked changed.
    void RaiseChangedEvent() override { markChanged(); }
    QSize sizeHint() const override;

protected:
    ChartDTC* containedChart() const override { return chart(); }
    // Hands the form this page's chart and has it load.
    void loadForm();

private:
    PropertyPage* form_;
};

} // namespace pv::pages
