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

// What each selected control holds, to put back when a write fails or the author cancels.
std::vector<MemoryPropertyStore> Snapshot(const std::vector<DesignTimeControl*>& controls) {
    std::vector<MemoryPropertyStore> stores(controls.size());
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i]) controls[i]->WritePropertiesTo(stores[i]);
    return stores;
}

// Puts back what a control held where it differs now.
void Restore(const std::vector<DesignTimeControl*>& controls, std::vector<MemoryPropertyStore>& stores) {
    for (size_t i = 0; i < controls.size() && i < stores.size(); ++i) {
        if (!controls[i]) continue;
        ui::Guarded(
            [&] {
                if (controls[i]->PersistedForm() != stores[i].toBytes()) controls[i]->ReadPropertiesFrom(stores[i]);
            },
            "PropertyFrame");
    }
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
    committed_ = Snapshot(selection_);
    for (pages::PropertyPage* page : pages_) {
        page->setSelectedControls(selection_);
        ui::Guarded([page] { page->SelectionChanged(); }, "PropertyFrame");
    }
    updateApply();
}

bool PropertyFrame::applyChanges() {
    std::vector<MemoryPropertyStore> before = Snapshot(selection_);
    std::vector<pages::PropertyPage*> written;
    for (pages::PropertyPage* page : pages_) {
        if (!page->Changed()) continue;
        if (!ui::Guarded([page] { page->ApplyChanges(); }, "PropertyFrame")) {
            Restore(selection_, before);
            // Nothing the pages show was written, those written before the failure included:
            // the author may try again.
            for (pages::PropertyPage* undone : written) undone->setChanged(true);
            page->setChanged(true);
            updateApply();
            emit applied();
            return false;
        }
        written.push_back(page);
    }
    committed_ = Snapshot(selection_);
    updateApply();
    if (!written.empty()) emit applied();
    return true;
}

void PropertyFrame::reject() {
    // Cancel, the close box and Escape leave the controls as the last Apply (or the opening)
    // left them, also where a page wrote at once.
    Restore(selection_, committed_);
    QDialog::reject();
}

void PropertyFrame::updateApply() {
    auto* shown = qobject_cast<pages::PropertyPage*>(tabs_->currentWidget());
    cmdApply->setEnabled(shown && shown->Changed());
}

} // namespace pv::designer
