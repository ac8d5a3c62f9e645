#include "designer/PropertyFrame.h"

#include "controls/DesignTimeControl.h"
#include "pages/PageFactory.h"
#include "platform/MemoryPropertyStore.h"
#include "ui/Guard.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace pv::designer {

namespace {

// What each selected control holds before a write, to put back when the write fails.
std::vector<MemoryPropertyStore> Snapshot(const std::vector<DesignTimeControl*>& controls) {
    std::vector<MemoryPropertyStore> stores(controls.size());
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i]) controls[i]->WritePropertiesTo(stores[i]);
    return stores;
}

void Restore(const std::vector<DesignTimeControl*>& controls, std::vector<MemoryPropertyStore>& stores) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i]) ui::Guarded([&] { controls[i]->ReadPropertiesFrom(stores[i]); }, "PropertyFrame");
}

} // namespace

PropertyFrame::PropertyFrame(std::vector<DesignTimeControl*> selection, QWidget* parent)
    : QDialog(parent), selection_(std::move(selection)) {
    setObjectName("PropertyFrame");
    setWindowTitle("Properties");
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Tabs");
    layout->addWidget(tabs_, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QDialogButtonBox::Ok);
    cmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
    cmdApply = buttons->addButton(QDialogButtonBox::Apply);
    cmdOK->setObjectName("cmdOK");
    cmdCancel->setObjectName("cmdCancel");
    cmdApply->setObjectName("cmdApply");
    layout->addWidget(buttons);

    if (!selection_.empty() && selection_.front()) {
        DesignTimeControl* first = selection_.front();
        for (const std::string& name : first->PropertyPages()) {
            std::unique_ptr<pages::PropertyPage> page = pages::CreatePropertyPage(name);
            if (!page) continue;
            pages::PropertyPage* shown = page.release();
            tabs_->addTab(shown, shown->caption());
            pages_.push_back(shown);
            connect(shown, &pages::PropertyPage::changedFlagSet, this, [this] { updateApply(); });
        }
        try {
            setWindowTitle(QString::fromStdString(first->site().name()) + " Properties");
        } catch (const std::exception&) {
        }
    }

    connect(tabs_, &QTabWidget::currentChanged, this, [this] { updateApply(); });
    connect(cmdOK, &QPushButton::clicked, this, ui::Guard("PropertyFrame", [this] {
                if (applyChanges()) accept();
            }));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, ui::Guard("PropertyFrame", [this] { applyChanges(); }));

    setSelection(selection_);
    setMinimumSize(520, 440);
    // Large enough for the largest page, even on a small screen (where a dialog would otherwise
    // open at two thirds of it).
    resize(sizeHint().expandedTo(minimumSize()));
}

PropertyFrame::~PropertyFrame() = default;

void PropertyFrame::setSelection(std::vector<DesignTimeControl*> selection) {
    selection_ = std::move(selection);
    for (pages::PropertyPage* page : pages_) {
        page->setSelectedControls(selection_);
        ui::Guarded([page] { page->SelectionChanged(); }, "PropertyFrame");
    }
    updateApply();
}

bool PropertyFrame::applyChanges() {
    std::vector<MemoryPropertyStore> before = Snapshot(selection_);
    bool written = false;
    for (pages::PropertyPage* page : pages_) {
        if (!page->Changed()) continue;
        if (!ui::Guarded([page] { page->ApplyChanges(); }, "PropertyFrame")) {
            Restore(selection_, before);
            // What the page shows was not written: the author may try again.
            page->setChanged(true);
            updateApply();
            emit applied();
            return false;
        }
        written = true;
    }
    updateApply();
    if (written) emit applied();
    return true;
}

void PropertyFrame::updateApply() {
    auto* shown = qobject_cast<pages::PropertyPage*>(tabs_->currentWidget());
    cmdApply->setEnabled(shown && shown->Changed());
}

} // namespace pv::designer
