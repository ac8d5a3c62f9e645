/*
 * Copies a chart's query settings between the page container's named values and a form of widgets.
 * Discard fills the widgets from the container and Accept writes them back; in between, an edit
 * only raises the container's changed event, which a loading hold suppresses while code fills the
 * fields. The password takes its own path: Discard looks up the secret behind a stored reference
 * for the loaded connection and user, and Accept decides from what Discard remembered whether to
 * keep that reference or store a new one. Accept therefore relies on an earlier Discard.
 */
#include "content/DsDatabaseComponent.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "controls/ChartDTC.h"
#include "controls/DatabaseContents.h"
#include "pages/PageParts.h"
#include "platform/Database.h"
#include "platform/SecretStore.h"
#include "ui/Guard.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pv::content {

using namespace pv::ui;

namespace {

// The captions double as stored values: Accept writes the current one to DBHTMLPAGETYPE, and
// showPageType finds it again by exact match.
const char* const PageTypes[] = {"ASP", "JSP", "CFM"};

// The query on one line: every line break one blank.
std::string OneLine(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair counts as one break, so "a\r\nb" gives "a b" with a single blank, while
        // "a\n\nb" gives two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
        }
    }
    return out;
}

std::shared_ptr<Component> MakeDatabaseEditor() { return pages::MadeComponent(new DsDatabaseComponent); }
const ComponentRegistration registration(DsDatabaseComponent::ClassId, MakeDatabaseEditor);

} // namespace

DsDatabaseComponent::DsDatabaseComponent(QWidget* parent) : DataSourceComponent(parent) {
    setObjectName("DsDatabaseComponent");
    // The widget pointers have no initial values, so build must set them before the two calls
    // below use them.
    build();
    connectHandlers();
    // Brings the enabled state in line with the radio buttons before any toggle or Discard has
    // happened.
    connectionKindChosen();
}

void DsDatabaseComponent::build() {
    using pages::TextBox;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // Qt moves the focus to the buddy when the label's mnemonic is pressed, so "&Name:" leads
    // Alt+N to txtDBConnection.
    auto label = [](const char* text, QWidget* buddy, QWidget* parent) {
        auto* made = new QLabel(text, parent);
        made->setBuddy(buddy);
        return made;
    };

    fraConnection = pages::Frame(this, "Connection", "fraConnection");
    auto* connection = new QGridLayout(fraConnection);
    rbServer = pages::Option(fraConnection, "rbServer", "&Server");
    rbInline = pages::Option(fraConnection, "rbInline", "&Inline");
    txtDBConnection = TextBox(fraConnection, "txtDBConnection");
    txtCONNECTION = TextBox(fraConnection, "txtCONNECTION");
    txtUSERNAME = TextBox(fraConnection, "txtUSERNAME");
    txtPASSWORD = TextBox(fraConnection, "txtPASSWORD");
    txtPASSWORD->setEchoMode(QLineEdit::Password);
    connection->addWidget(rbServer, 0, 0);
    connection->addWidget(label("&Name:", txtDBConnection, fraConnection), 0, 1);
    connection->addWidget(txtDBConnection, 0, 2, 1, 3);
    connection->addWidget(rbInline, 1, 0);
    connection->addWidget(label("&Connection:", txtCONNECTION, fraConnection), 1, 1);
    connection->addWidget(txtCONNECTION, 1, 2, 1, 3);
    connection->addWidget(label("&Username:", txtUSERNAME, fraConnection), 2, 1);
    connection->addWidget(txtUSERNAME, 2, 2);
    connection->addWidget(label("&Password:", txtPASSWORD, fraConnection), 2, 3);
    connection->addWidget(txtPASSWORD, 2, 4);
    connection->setColumnStretch(2, 1);
    connection->setColumnStretch(4, 1);
    layout->addWidget(fraConnection);

    auto* query = new QGridLayout;
    txtSQL = new QPlainTextEdit(this);
    txtSQL->setObjectName("txtSQL");
    txtSQL->setTabChangesFocus(true);
    // Room for three lines of text: with a line spacing of 16 the box is 16 * 3 + 12 = 60 pixels
    // high.
    txtSQL->setFixedHeight(txtSQL->fontMetrics().lineSpacing() * 3 + 12);
    query->addWidget(label("S&QL Query:", txtSQL, this), 0, 0, Qt::AlignTop);
    query->addWidget(txtSQL, 0, 1);
    txtFrom = pages::NumberBox(this, "txtFrom");
    txtSize = pages::NumberBox(this, "txtSize");
    txtColLabel = pages::NumberBox(this, "txtColLabel");
    auto* slice = new QHBoxLayout;
    slice->addWidget(txtFrom);
    slice->addSpacing(12);
    slice->addWidget(label("Si&ze:", txtSize, this));
    slice->addWidget(txtSize);
    slice->addSpacing(12);
    // Kept whole when the row is narrow: the boxes give way, not the words.
    QLabel* treatFirst = label("&Treat first", txtColLabel, this);
    treatFirst->setMinimumWidth(treatFirst->sizeHint().width());
    slice->addWidget(treatFirst);
    slice->addWidget(txtColLabel);
    slice->addWidget(new QLabel("columns as row labels.", this));
    slice->addStretch(1);
    query->addWidget(label("&From:", txtFrom, this), 1, 0);
    query->addLayout(slice, 1, 1);
    cmbPageType = pages::ChoiceList(this, "cmbPageType");
    for (const char* type : PageTypes) cmbPageType->addItem(type);
    cmbPageType->setMinimumContentsLength(5);
    chkNoOnload = pages::Switch(this, "chkNoOnload", "Update on page &load");
    auto* server = new QHBoxLayout;
    server->addWidget(cmbPageType);
    server->addSpacing(12);
    server->addWidget(chkNoOnload);
    server->addStretch(1);
    query->addWidget(label("Ser&ver:", cmbPageType, this), 2, 0);
    query->addLayout(server, 2, 1);
    txtOnAfterUpdate = TextBox(this, "txtOnAfterUpdate");
    txtOnBeforeUpdate = TextBox(this, "txtOnBeforeUpdate");
    query->addWidget(label("On &update:", txtOnAfterUpdate, this), 3, 0);
    query->addWidget(txtOnAfterUpdate, 3, 1);
    query->addWidget(label("On &request:", txtOnBeforeUpdate, this), 4, 0);
    query->addWidget(txtOnBeforeUpdate, 4, 1);
    layout->addLayout(query);
    layout->addStretch(1);

    // Both radio buttons were created before the text boxes; this order puts each option ahead of
    // its own fields instead, so Tab goes from rbServer to txtDBConnection and only then to
    // rbInline. Each pair starts where the last one ended, which makes one chain.
    QWidget* order[] = {rbServer, txtDBConnection, rbInline, txtCONNECTION, txtUSERNAME, txtPASSWORD, txtSQL, txtFrom,
                        txtSize, txtColLabel, cmbPageType, chkNoOnload, txtOnAfterUpdate, txtOnBeforeUpdate};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void DsDatabaseComponent::connectHandlers() {
    const std::string source = "DsDatabaseComponent";
    auto edit = Guard(source, [this] { edited(); });
    // The script hooks and the connection kind are written on Accept like the rest: an edit of them
    // alone must light Apply too, or OK would drop it.
    for (QLineEdit* box : {txtDBConnection, txtCONNECTION, txtUSERNAME, txtPASSWORD, txtFrom, txtSize, txtColLabel,
                           txtOnAfterUpdate, txtOnBeforeUpdate})
        connect(box, &QLineEdit::textChanged, this, edit);
    connect(txtSQL, &QPlainTextEdit::textChanged, this, edit);
    connect(cmbPageType, &QComboBox::currentIndexChanged, this, edit);
    connect(chkNoOnload, &QCheckBox::toggled, this, edit);
    // textEdited fires for the user's edits but not for setText, so Discard filling the box does
    // not count as a typed password.
    connect(txtPASSWORD, &QLineEdit::textEdited, this, [this] { passwordTyped_ = true; });
    for (QRadioButton* option : {rbServer, rbInline})
        connect(option, &QRadioButton::toggled, this, Guard(source, [this](bool on) {
                    connectionKindChosen();
                    // Switching kinds toggles both buttons, one off and one on. Reporting only the
                    // one turned on raises a single changed event for one choice.
                    if (on) edited();
                }));
}

void DsDatabaseComponent::edited() {
    if (!loading_.loading()) container().RaiseChangedEvent();
}

// Opens only the fields of the chosen kind. The disabled ones keep their text, so switching back
// before Accept loses nothing.
void DsDatabaseComponent::connectionKindChosen() {
    bool server = rbServer->isChecked();
    txtDBConnection->setEnabled(server);
    for (QLineEdit* box : {txtCONNECTION, txtUSERNAME, txtPASSWORD}) box->setEnabled(!server);
}

void DsDatabaseComponent::showPageType() {
    // Shown, not edited: the page is not changed by a visit.
    auto shown = loading_.hold();
    std::string displayAs = container().GetValue("DISPLAYAS");
    bool applet = displayAs == "APPLET";
    // Only for APPLET is the type the author's choice. Otherwise DISPLAYAS settles it: a value
    // containing "ASP" shows ASP, any other shows JSP, and the list is disabled.
    std::string type = applet ? container().GetValue("DBHTMLPAGETYPE")
                              : displayAs.find("ASP") != std::string::npos ? "ASP" : "JSP";
    // A type that is not in the list gives index -1, which leaves the list with nothing selected.
    cmbPageType->setCurrentIndex(cmbPageType->findText(FromCp1252(type), Qt::MatchExactly));
    cmbPageType->setEnabled(applet);
}

void DsDatabaseComponent::Discard() {
    pages::PageContainer& page = container();
    // Lasts to the end of the method, so none of the fields filled below marks the page as
    // changed.
    auto loading = loading_.hold();
    SetText(txtDBConnection, page.GetValue("FPDBCONNECTION"));
    SetText(txtCONNECTION, page.GetValue("DBHTMLCONNECTION"));
    SetText(txtUSERNAME, page.GetValue("DBHTMLUSERNAME"));
    // The connection kind first: the password is looked up for the connection it names.
    (page.GetValue("FPDBCONNECTION").empty() ? rbInline : rbServer)->setChecked(true);
    // Called directly because toggled does not fire when the right button was already checked.
    connectionKindChosen();
    // The page holds a reference; the field shows (hidden) what this user's store keeps for it,
    // when it was kept for this connection and user.
    std::string password = page.GetValue(ChartDTC::PasswordKey);
    // A value that is not a reference leaves loadedReference_ empty. It is then shown as it
    // stands, and Accept puts it into the store.
    loadedReference_ = SecretStore::IsReference(password) ? password : std::string();
    passwordTyped_ = false;
    // storeConnection reads the widgets, so this must come after the connection fields and the
    // radio buttons are set. The separator keeps the two parts distinct: "ab" with "c" and "a"
    // with "bc" would otherwise compare equal.
    loadedLogin_ = storeConnection() + '\x1f' + page.GetValue("DBHTMLUSERNAME");
    std::optional<std::string> secret;
    if (!loadedReference_.empty()) {
        try {
            secret = SecretStore::Get(password, storeConnection(), page.GetValue("DBHTMLUSERNAME"));
        } catch (const DtcError&) {
            // Kept for another login, or a store that cannot be read: nothing to show.
        }
    }
    // A plain value is shown as stored and a found secret fills the box. A reference without a
    // readable secret leaves the box empty, while loadedReference_ still lets Accept keep it.
    SetText(txtPASSWORD, loadedReference_.empty() ? password : secret.value_or(""));
    SetText(txtSQL, page.GetValue("FPDBQUERY"));
    SetText(txtFrom, page.GetValue("DBHTMLFROM"));
    SetText(txtSize, page.GetValue("DBHTMLSIZE"));
    SetText(txtColLabel, page.GetValue("DBHTMLROWLABELCTR"));
    SetText(txtOnAfterUpdate, page.GetValue("DBHTMLONAFTERUPDATE"));
    SetText(txtOnBeforeUpdate, page.GetValue("DBHTMLONBEFOREUPDATE"));
    // Only the exact text "False" clears the box; any other value, an empty one included, ticks
    // it.
    chkNoOnload->setChecked(page.GetValue("DBHTMLUPDATEONLOAD") != "False");
    showPageType();
}

// The address check and the secret store come before the first SetValue, so an exception from
// either leaves the container's values as they were.
void DsDatabaseComponent::Accept() {
    pages::PageContainer& page = container();
    // Discard picks the server option whenever FPDBCONNECTION is not empty, so an inline
    // connection must store an empty name or it would come back as a named one.
    if (rbInline->isChecked()) SetText(txtDBConnection, "");
    // A connection the query would refuse is refused now, before anything is stored.
    if (rbInline->isChecked() && !TrimSpaces(TextOf(txtCONNECTION)).empty())
        ParseDatabaseAddress(chart::Cp1252ToUtf8(TextOf(txtCONNECTION)), {});
    std::string password = TextOf(txtPASSWORD);
    std::string reference = loadedReference_;
    // A reference unlocks the login it was stored for only: a password shown for the old
    // connection or user goes with the new ones.
    const bool loginChanged = storeConnection() + '\x1f' + TextOf(txtUSERNAME) != loadedLogin_;
    // If only the user changes from "u1" to "u2" while a password is shown, loginChanged is true
    // and the password is stored again under "u2". Emptying the box by hand counts as typing and
    // writes an empty value in place of the reference. With the login and password untouched, the
    // loaded reference goes back unchanged.
    if (passwordTyped_ || loadedReference_.empty() || (loginChanged && !password.empty()))
        reference = password.empty() ? std::string()
                                     : SecretStore::Put(storeConnection(), TextOf(txtUSERNAME), password).reference;
    page.SetValue("FPDBCONNECTION", TextOf(txtDBConnection));
    page.SetValue("DBHTMLCONNECTION", TextOf(txtCONNECTION));
    page.SetValue("DBHTMLUSERNAME", TextOf(txtUSERNAME));
    page.SetValue(ChartDTC::PasswordKey, reference);
    // The line breaks are gone for good after this: the next Discard shows the query on one line.
    page.SetValue("FPDBQUERY", OneLine(TextOf(txtSQL)));
    page.SetValue("DBHTMLFROM", TextOf(txtFrom));
    page.SetValue("DBHTMLSIZE", TextOf(txtSize));
    page.SetValue("DBHTMLROWLABELCTR", TextOf(txtColLabel));
    page.SetValue("DBHTMLPAGETYPE", TextOf(cmbPageType));
    page.SetValue("DBHTMLONBEFOREUPDATE", TextOf(txtOnBeforeUpdate));
    page.SetValue("DBHTMLONAFTERUPDATE", TextOf(txtOnAfterUpdate));
    page.SetValue("DBHTMLUPDATEONLOAD", chkNoOnload->isChecked() ? "True" : "False");
}

// Discard and Accept both build the login from this, so their results can be compared. Since a
// name is resolved to its text, a named connection and an inline one with the same text count as
// the same login.
std::string DsDatabaseComponent::storeConnection() const {
    // The connection the chart's query will use: the named one's text, or its own.
    std::string name = TextOf(txtDBConnection);
    // The server option with an empty name also falls back to the inline text.
    if (!rbServer->isChecked() || name.empty()) return TextOf(txtCONNECTION);
    try {
        return ConnectionText(name);
    } catch (const DtcError&) {
        return name;  // a name the settings lack: its password keeps to the name
    }
}

bool DsDatabaseComponent::Enabled() const { return fraConnection->isEnabled(); }

} // namespace pv::content
