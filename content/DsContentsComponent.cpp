#include "content/DsContentsComponent.h"

#include "base/TextUtil.h"
#include "content/EditXmlForm.h"
#include "content/frmCsvParser.h"
#include "content/frmXlsParser.h"
#include "ui/Guard.h"
#include "ui/ValueWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv::content {

using namespace pv::ui;

namespace {

std::shared_ptr<Component> MakeContentsEditor() { return pages::MadeComponent(new DsContentsComponent); }
const ComponentRegistration registration(DsContentsComponent::ClassId, MakeContentsEditor);

} // namespace

DsContentsComponent::DsContentsComponent(QWidget* parent) : DataSourceComponent(parent) {
    setObjectName("DsContentsComponent");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel("&Contents:", this);
    Label1->setObjectName("Label1");
    lblMessage = new QLabel("(Use Control+ENTER to create next line.)", this);
    lblMessage->setObjectName("lblMessage");
    top->addWidget(Label1);
    top->addWidget(lblMessage);
    top->addStretch(1);
    layout->addLayout(top);
    txtContents = new QPlainTextEdit(this);
    txtContents->setObjectName("txtContents");
    txtContents->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtContents->setTabChangesFocus(true);
    Label1->setBuddy(txtContents);
    layout->addWidget(txtContents, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(name);
        buttons->addWidget(made);
        return made;
    };
    cmdImportFile = button("cmdImportFile", "Import &File");
    cmdImportExcel = button("cmdImportExcel", "Import E&xcel");
    buttons->addStretch(1);
    cmdSet = button("cmdSet", "&Set");
    cmdTable = button("cmdTable", "&Edit");
    layout->addLayout(buttons);

    const std::string source = "DsContentsComponent";
    connect(txtContents, &QPlainTextEdit::textChanged, this, Guard(source, [this] {
                if (!loading_) container().RaiseChangedEvent();
            }));
    connect(cmdImportFile, &QPushButton::clicked, this, Guard(source, [this] {
                frmCsvParser dialog(this);
                dialog.exec();
                imported(dialog.xml);
            }));
    connect(cmdImportExcel, &QPushButton::clicked, this, Guard(source, [this] {
                frmXlsParser dialog(this);
                dialog.exec();
                imported(dialog.xml);
            }));
    connect(cmdTable, &QPushButton::clicked, this, Guard(source, [this] {
                EditXmlForm dialog(this);
                dialog.xml = TextOf(txtContents);
                dialog.exec();
                // Cancelled or closed, the dialog gives the text back as it was.
                SetText(txtContents, dialog.xml);
            }));
    connect(cmdSet, &QPushButton::clicked, this, Guard(source, [this] { container().SetButtonPressed(TextOf(txtContents)); }));
}

void DsContentsComponent::imported(const std::string& document) {
    // Cancelled or failed (and said why): the text stays.
    if (!document.empty()) SetText(txtContents, document);
}

void DsContentsComponent::Accept() { container().SetValue("Contents", ReplaceAll(TextOf(txtContents), "&", "&amp;")); }

void DsContentsComponent::Discard() {
    loading_ = true;
    SetText(txtContents, ReplaceAll(container().GetValue("Contents"), "&amp;", "&"));
    loading_ = false;
}

bool DsContentsComponent::Enabled() const { return txtContents->isEnabled(); }

} // namespace pv::content
