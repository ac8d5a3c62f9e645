#pragma once
// A property page as the host's property-page frame shows it: the frame hands it the selected
// controls, reads its changed flag to enable "Apply", and asks it to load (SelectionChanged) and
// to write back (ApplyChanges). A page edits the first selected control only, and only when that
// control is of the page's class; otherwise both calls do nothing.

#include <QWidget>

#include <string>
#include <vector>

namespace pv {
class DesignTimeControl;
}

namespace pv::pages {

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    PropertyPage(QString caption, QWidget* parent = nullptr);

    // The caption of the page's tab in the frame.
    const QString& caption() const { return caption_; }

    void setSelectedControls(std::vector<DesignTimeControl*> controls) { selected_ = std::move(controls); }
    const std::vector<DesignTimeControl*>& SelectedControls() const { return selected_; }

    // Errors pass to the caller (the frame), which shows them.
    void SelectionChanged();
    void ApplyChanges();

    bool Changed() const { return changed_; }
    void setChanged(bool changed);

signals:
    // Whenever the changed flag is set or cleared.
    void changedFlagSet(bool changed);

protected:
    // The edited control: the first selected one, when it is of the page's class.
    DesignTimeControl* edited() const;
    template <class Control> Control* editedAs() const { return dynamic_cast<Control*>(edited()); }

    virtual bool editsControl(DesignTimeControl& control) const = 0;
    virtual void load() = 0;
    virtual void apply() = 0;
    void markChanged() { setChanged(true); }

private:
    QString caption_;
    std::vector<DesignTimeControl*> selected_;
    bool changed_ = false;
};

} // namespace pv::pages
