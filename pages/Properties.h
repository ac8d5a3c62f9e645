#pragma once
// The tabbed editor: a hidden chart of its own (`preview`) that every tab edits, shown on the
// "Preview" tab, with one tab form per chart page around it. Leaving a tab writes back what its
// form changed. The editor turns its chart into markup (GetValue) and takes the chart's
// hexadecimal persisted form (SetValue). It is the container of the components its forms hold:
// they read and write the hidden chart's custom properties through it.

#include "pages/PageContainer.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QFrame;
class QTabBar;

namespace pv {
class ChartDTC;
}
namespace pv::page {
class PageSite;
}

namespace pv::pages {

class PropertyPage;

class Properties : public QWidget, public PageContainer {
    Q_OBJECT
public:
    explicit Properties(QWidget* parent = nullptr);
    ~Properties() override;

    // The markup of the edited chart, made by the template's section "CF.4.5"; applies the open
    // tab form first.
    std::string GetValue();
    // Restores `preview` from the hexadecimal persisted form.
    void SetValue(const std::string& str);
    void IntitializeFromMarkup(const std::string& str) { SetValue(str); }
    void SetFocus() {}
    // The tab forms keep their own changed flags.
    void RaiseChangedEvent() override {}
    using PageContainer::GetValue;
    using PageContainer::SetValue;

    ChartDTC& preview() { return *preview_; }
    // The shown child: the preview's view or a tab form.
    QWidget* currentChild() const { return current_; }
    PropertyPage* tabForm(const QString& caption) const;

protected:
    ChartDTC* containedChart() const override { return preview_.get(); }

private:
    void sizeFrame();
    void tabChosen(int index);
    void place(QWidget* child);
    void showPreview();

    QTabBar* Tabs;
    QFrame* frmmain;
    QWidget* previewView_;
    std::shared_ptr<page::PageSite> previewSite_;
    std::unique_ptr<ChartDTC> preview_;
    std::vector<QString> captions_;
    std::vector<PropertyPage*> forms_;
    QWidget* current_ = nullptr;
    int shownTab_ = 0;
};

} // namespace pv::pages
