#pragma once
// The host's property-page frame: a modal dialog with the selected control's pages as tabs, in
// the order the control declares them, and "OK", "Cancel" and "Apply". "Apply" is enabled while
// the shown page is marked changed; "OK" and "Apply" write back every changed page. A write that
// fails is shown to the author and undone on every selected control, so nothing is applied
// half-way; "Cancel" undoes what pages wrote since the last "Apply" (a page's reset buttons write
// at once).

#include "platform/MemoryPropertyStore.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTabWidget;

namespace pv {
class DesignTimeControl;
}
namespace pv::pages {
class PropertyPage;
}

namespace pv::designer {

class PropertyFrame : public QDialog {
    Q_OBJECT
public:
    // The pages are those of the first selected control; an empty selection shows none.
    explicit PropertyFrame(std::vector<DesignTimeControl*> selection, QWidget* parent = nullptr);
    ~PropertyFrame() override;

    // Hands every page the new selection and has it load again.
    void setSelection(std::vector<DesignTimeControl*> selection);
    const std::vector<pages::PropertyPage*>& pages() const { return pages_; }
    // Writes back every changed page; false when a page failed (the controls are as before).
    bool applyChanges();

    // Cancel: what the pages wrote since the last Apply is undone.
    void reject() override;

signals:
    // After pages were written back, so the host can show and save the changes.
    void applied();

private:
    void updateApply();

    std::vector<DesignTimeControl*> selection_;
    // What the controls held when the frame opened or was last applied.
    std::vector<MemoryPropertyStore> committed_;
    std::vector<pages::PropertyPage*> pages_;
    QTabWidget* tabs_;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;
};

} // namespace pv::designer
