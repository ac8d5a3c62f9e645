#pragma once
// A chart or control page, in one of two forms that share all their code:
// - a property page in the host's property-page frame: the frame hands it the selected controls,
//   reads its changed flag to enable "Apply", and asks it to load (SelectionChanged) and to write
//   back (ApplyChanges). It edits the first selected control only, and only when that control is
//   of the page's class; otherwise both calls do nothing.
// - a tab form of the tabbed editor: it edits the chart in `aChartDTC`, and its ApplyChanges
//   writes nothing unless the form is marked changed.

#include <QWidget>

#include <string>
#include <vector>

namespace pv {
class ChartDTC;
class DesignTimeControl;
} // namespace pv

namespace pv::pages {

enum class PageForm { PropertyPage, TabForm };

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    PropertyPage(QString caption, PageForm form = PageForm::PropertyPage, QWidget* parent = nullptr);

    // The caption of the page's tab.
    const QString& caption() const { return caption_; }
    PageForm form() const { return form_; }
    bool isTabForm() const { return form_ == PageForm::TabForm; }

    void setSelectedControls(std::vector<DesignTimeControl*> controls) { selected_ = std::move(controls); }
    const std::vector<DesignTimeControl*>& SelectedControls() const { return selected_; }
    // The chart a tab form edits; set before every SelectionChanged.
    ChartDTC* aChartDTC = nullptr;

    // Errors pass to the caller (the frame or the tabbed editor), which shows them.
    void SelectionChanged();
    void ApplyChanges();

    bool Changed() const { return changed_; }
    void setChanged(bool changed);

signals:
    // Whenever the changed flag is set or cleared.
    void changedFlagSet(bool changed);

protected:
    // The edited control: a tab form's chart, or the first selected control; none when it is not
    // of the page's class.
    DesignTimeControl* edited() const;
    template <class Control> Control* editedAs() const { return dynamic_cast<Control*>(edited()); }

    virtual bool editsControl(DesignTimeControl& control) const = 0;
    virtual void load() = 0;
    virtual void apply() = 0;
    // Whether a tab form clears its changed flag before loading (the chart style pages do; other
    // tab forms say when they clear it).
    virtual bool clearsChangedOnLoad() const { return true; }
    void markChanged() { setChanged(true); }

private:
    QString caption_;
    PageForm form_;
    std::vector<DesignTimeControl*> selected_;
    bool changed_ = false;
};

} // namespace pv::pages
