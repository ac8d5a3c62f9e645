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

#include <cctype>

namespace pv::content {

using namespace pv::ui;

namespace {

// Whether the text from `i` on reads as what follows the "&" of a reference ("amp;", "#26481;",
// "#x6771;").
bool ReferenceFollows(std::string_view text, size_t i) {
    if (i < text.size() && text[i] == '#') {
        ++i;
        bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        i += hex ? 1 : 0;
        size_t digits = i;
        while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i])) : std::isdigit(static_cast<unsigned char>(text[i])))) ++i;
        return i > digits && i < text.size() && text[i] == ';';
    }
    size_t name = i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    return i > name && i < text.size() && text[i] == ';';
}

// The text box shows the document with "&amp;" as the "&" it stands for; what leaves the box (to
// be stored, set or edited as a grid) has it escaped again. Only a bare "&" is escaped, and
// only an "&amp;" that does not then read as a reference is shown bare, so that references
// ("&#26481;", "&lt;") keep their meaning both ways.
std::string StoredText(std::string_view shown) {
    std::string out;
    for (size_t at = 0; at < shown.size(); ++at)
        out += shown[at] == '&' && !ReferenceFollows(shown, at + 1) ? std::string_view("&amp;") : shown.substr(at, 1);
    return out;
}

std::string ShownText(std::string_view stored) {
    std::string out;
    for (size_t at = 0; at < stored.size(); ++at) {
        if (stored.compare(at, 5, "&amp;") == 0 && !ReferenceFollows(stored, at + 5)) {
            out += '&';
            at += 4;
        } else {
            out += stored[at];
        }
    }
    return out;
}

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
                dialog.xml = StoredText(TextOf(txtContents));
                dialog.exec();
                // Cancelled or closed, the dialog gives the text back as it was.
                SetDocumentText(txtContents, ShownText(dialog.xml));
            }));
    connect(cmdSet, &QPushButton::clicked, this, Guard(source, [this] { container().SetButtonPressed(StoredText(TextOf(txtContents))); }));
}

void DsContentsComponent::imported(const std::string& document) {
    // Cancelled or failed (and said why): the text stays.
    if (!document.empty()) SetDocumentText(txtContents, ShownText(document));
}

void DsContentsComponent::Accept() { container().SetValue("Contents", StoredText(TextOf(txtContents))); }

void DsContentsComponent::Discard() {
    loading_ = true;
    SetDocumentText(txtContents, ShownText(container().GetValue("Contents")));
    loading_ = false;
}

bool DsContentsComponent::Enabled() const { return txtContents->isEnabled(); }

} // namespace pv::content
