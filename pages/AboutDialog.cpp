#include "pages/AboutDialog.h"

#include "controls/ImageGeneration.h"
#include "ui/Guard.h"
#include "ui/PageBand.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pv::pages {

using namespace pv::ui;

namespace {

const char* const BuiltInProduct = "Plotvane DTC";
const char* const BuiltInCopyright = "Copyright (c) Plotvane";
const char* const StandardMethod = "PV";
const char* const ImageServerMethod = "IS";

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("About");
    setWindowTitle("About Plotvane DTC");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Ties the dialog to its size hint: the user cannot resize it, and it follows the length of
    // the texts set later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new PageBand(this));

    auto* right = new QVBoxLayout;
    right->setContentsMargins(16, 14, 16, 14);
    right->setSpacing(8);
    layout->addLayout(right);

    lblProduct = new QLabel(BuiltInProduct, this);
    lblProduct->setObjectName("lblProduct");
    // Shows markup characters in a supplied text literally instead of letting Qt detect rich text.
    lblProduct->setTextFormat(Qt::PlainText);
    QFont large = lblProduct->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.4);
    lblProduct->setFont(large);
    right->addWidget(lblProduct);

    lblCopyright = new QLabel(BuiltInCopyright, this);
    lblCopyright->setObjectName("lblCopyright");
    lblCopyright->setTextFormat(Qt::PlainText);
    lblCopyright->setWordWrap(true);
    right->addWidget(lblCopyright);

    txtAddress = new QPlainTextEdit(this);
    txtAddress->setObjectName("txtAddress");
    txtAddress->setReadOnly(true);
    // Reading only: the tab key goes from option button to button.
    txtAddress->setFocusPolicy(Qt::ClickFocus);
    // Room for four lines of the current font, with 12 pixels over for the frame and margins.
    txtAddress->setFixedSize(300, txtAddress->fontMetrics().lineSpacing() * 4 + 12);
    right->addWidget(txtAddress);

    auto* frmImageGeneration = new QGroupBox("Image Generation", this);
    frmImageGeneration->setObjectName("frmImageGeneration");
    auto* methods = new QVBoxLayout(frmImageGeneration);
    rbStandard = new QRadioButton("Standard Components", frmImageGeneration);
    rbStandard->setObjectName("rbStandard");
    rbImageServer = new QRadioButton("Image Server Component", frmImageGeneration);
    rbImageServer->setObjectName("rbImageServer");
    methods->addWidget(rbStandard);
    methods->addWidget(rbImageServer);
    right->addWidget(frmImageGeneration);

    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    right->addLayout(buttons);

    // Choosing one button also unchecks the other, and both emit toggled; acting only on the
    // checked one gives one switch per choice.
    connect(rbStandard, &QRadioButton::toggled, this, Guard("About", [this](bool checked) {
                if (checked && !settingButtons_) methodChosen(StandardMethod);
            }));
    connect(rbImageServer, &QRadioButton::toggled, this, Guard("About", [this](bool checked) {
                if (checked && !settingButtons_) methodChosen(ImageServerMethod);
            }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::setTexts(const AboutTexts& texts) {
    lblProduct->setText(texts.product.empty() ? QString(BuiltInProduct) : FromCp1252(texts.product));
    lblCopyright->setText(texts.copyright.empty() ? QString(BuiltInCopyright) : FromCp1252(texts.copyright));
    SetText(txtAddress, texts.address);
}

void AboutDialog::ShowModal(QWidget* parent) {
    static bool shown = false;
    // A second call while the box is open returns at once, even if it comes from the event loop
    // that exec runs.
    if (shown) return;
    AboutDialog dialog(parent);
    dialog.setTexts(ReadAboutTexts());
    // Set only after the texts are read, so an exception up to here leaves the flag clear. From
    // here on the Reset destructor clears it, even when exec throws.
    shown = true;
    struct Reset {
        ~Reset() { shown = false; }
    } reset;
    dialog.exec();
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read at each showing rather than in the constructor, so the buttons reflect the method at
    // that moment.
    Guarded([this] { showMethodInForce(); }, "About");
}

// A method other than "IS" shows as the standard one. setChecked emits toggled before it returns,
// so the flag need only surround that call; without it, showing the method would start a switch.
void AboutDialog::showMethodInForce() {
    bool imageServer = CurrentImageMethod() == ImageServerMethod;
    settingButtons_ = true;
    (imageServer ? rbImageServer : rbStandard)->setChecked(true);
    settingButtons_ = false;
}

void AboutDialog::methodChosen(const std::string& method) {
    bool switched = false;
    try {
        switched = SwitchImageMethod(method);
    } catch (...) {
        // The file was not rewritten: the buttons go back to what is in force, then the error shows.
        showMethodInForce();
        throw;
    }
    // A refused switch raises no error, but the click has already moved the buttons, so they are
    // set back here too.
    if (!switched) showMethodInForce();
}

} // namespace pv::pages
