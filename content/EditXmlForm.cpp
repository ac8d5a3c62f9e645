/*
 * Puts the grid component in a dialog and carries one document through it: the first show hands
 * the public `xml` string to the grid, and the grid's accept signal writes the document back
 * before the dialog closes.
 */
#include "content/EditXmlForm.h"

#include "content/DsTableContentsComponent.h"
#include "platform/MessageBoxes.h"

#include <QVBoxLayout>

namespace pv::content {

EditXmlForm::EditXmlForm(QWidget* parent) : QDialog(parent) {
    setObjectName("EditXmlForm");
    setWindowTitle("Chart Content");
    auto* layout = new QVBoxLayout(this);
    auto made = ComponentFactory::CreateAs<DsTableContentsComponent>(DsTableContentsComponent::ClassId);
    grid_ = made.get();
    grid_->setParent(this);
    grid_->setObjectName("DsTableContentsComponent");
    layout->addWidget(grid_);
    connect(grid_, &DsTableContentsComponent::AcceptChanges, this, [this] {
        // Stored before accept() ends the dialog, so a caller that waits for the result finds the
        // new document.
        xml = grid_->xml();
        accept();
    });
    connect(grid_, &DsTableContentsComponent::DiscardChanges, this, &QDialog::reject);
    resize(640, 460);
}

void EditXmlForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) load();
}

void EditXmlForm::load() {
    // Set before the checks, so a malformed document brings its message once and not at each later
    // show.
    loaded_ = true;
    // No document: the grid shows the engine's initial table.
    if (xml.empty()) return;
    if (grid_->isValidXML(xml))
        grid_->setXml(xml);
    else
        messageBoxes().show("", "The current content is not a well formatted XML and cannot be edited.", MsgIcon::None,
                            MsgButtons::OK);
}

} // namespace pv::content
