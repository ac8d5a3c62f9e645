/*
 * Checks the contents page, which picks an editor from the identifier in the chart's template and
 * embeds it: a customizer built from a spec section, a text editor or the database component. The
 * tests change the template or the chart's properties, call SelectionChanged so the page picks and
 * loads its editor, type into that editor and call ApplyChanges. Results are read from the chart's
 * properties, the recorded message boxes and, for passwords, SecretStore. Further tests cover the
 * Custom page's reloading and the parsing of identifiers by SpecSourceOf.
 */
#include "base/DtcError.h"
#include "content/DsDatabaseComponent.h"
#include "engine/IniModule.h"
#include "pages/ChartPageFixture.h"
#include "pages/Contents.h"
#include "pages/Custom.h"
#include "pages/CustomizerControl.h"
#include "platform/SecretStore.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pv;

namespace {

struct ContentsFixture : pvtest::ChartPageFixture<pages::Contents> {
    ContentsFixture() { page.resize(560, 380); }
    // The template's choice of editor.
    void source(const std::string& identifier) {
        // Replaces the whole section, so no earlier identifier remains. An empty identifier leaves
        // a comment line, which defines nothing. The page follows the change at its next
        // SelectionChanged.
        IniModule::ReplaceSection(install.templateFile("DIAGRAM.DAT"), "DSPROGID",
                                  identifier.empty() ? "; none\r\n" : "#DEFINE DSPROGID " + identifier + "\r\n");
    }
    // Copies the texts of the boxes recorded so far, oldest first. The record grows over a test
    // unless it is cleared, so an empty result means that no message appeared at all.
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes().shown) texts.push_back(box.text);
        return texts;
    }
};

} // namespace

TEST(Contents, TheTemplateNamesASpecSectionOrAComponent) {
    ContentsFixture f;
    pvtest::WriteFile(f.install.path() + "/DTC/OTHER.DAT", "[MORE]\r\n#DEFINE NOTE_SPEC A note from elsewhere\r\n");
    // The shipped template is kept and the section appended to it. This has to happen before the
    // calls of source, which change one section of this same file.
    pvtest::WriteFile(f.install.templateFile("DIAGRAM.DAT"), pvtest::ReadFile(f.install.templateFile("DIAGRAM.DAT")) +
                                                                  "[MINE]\r\n#DEFINE TITLE_SPEC Title of mine\r\n");

    f.source("[MINE]   ");
    f.page.SelectionChanged();
    auto* customizer = dynamic_cast<pages::CustomizerControl*>(f.page.component());
    // The pointer is kept for the checks below, which tell a customizer built again from a new one
    // by comparing addresses.
    ASSERT_NE(customizer, nullptr);
    EXPECT_EQ(f.page.identifier(), "[MINE]") << "blanks after the value are ignored";
    EXPECT_FALSE(f.child<QWidget>("fraDataSource")->isVisibleTo(&f.page)) << "one editor whatever the data: no choice";
    EXPECT_EQ(pvtest::Child<QLabel>(customizer, "lblArray0")->text(), "Title of mine");

    f.source("[MORE]:OTHER.DAT");
    f.page.SelectionChanged();
    EXPECT_EQ(f.page.component(), customizer) << "one customizer, built again" << testing::PrintToString(f.shown());
    EXPECT_EQ(pvtest::Child<QLabel>(customizer, "lblArray0")->text(), "A note from elsewhere");

    // An identifier without brackets names a component. The page swaps editors by hiding the
    // customizer, which still exists and can be asked for its visibility.
    f.source(content::DsDatabaseComponent::ClassId);
    f.page.SelectionChanged();
    auto* database = dynamic_cast<content::DsDatabaseComponent*>(f.page.component());
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->isVisibleTo(&f.page));
    EXPECT_FALSE(customizer->isVisibleTo(&f.page));
    EXPECT_TRUE(f.shown().empty());

    f.source("[MINE]");
    f.page.SelectionChanged();
    f.source(content::DsDatabaseComponent::ClassId);
    f.page.SelectionChanged();
    // The same address and a count of one show that going back and forth does not pile up database
    // editors inside the page.
    EXPECT_EQ(f.page.component(), database) << "switching back finds the component made before";
    EXPECT_EQ(f.page.findChildren<content::DsDatabaseComponent*>().size(), 1u);
}

// The shipped template names the text editor for a chart fed by its own document and the
// database editor for one fed by a query: the page lets the author choose, keeps what they typed
// on either side until they apply, and writes the side chosen.
TEST(Contents, TheAuthorChoosesWhereTheChartsDataComesFrom) {
    ContentsFixture f;
    const std::string document = "<xml><rows><row>A</></><cols><col>x</></><data><value>1</></></>";
    f.one.chart.SetProperty("Contents", document);
    // isVisible is true only when the parents are shown too, so this test shows the page; the test
    // above asks isVisibleTo instead and can do without.
    f.page.show();
    f.page.SelectionChanged();
    auto* own = f.child<QRadioButton>("rbDocument");
    auto* query = f.child<QRadioButton>("rbDatabase");
    auto* note = f.child<QLabel>("lblDataSource");
    ASSERT_TRUE(own->isVisible());
    EXPECT_TRUE(own->isChecked());
    // Both editors' addresses are remembered, to prove later that switching sides brings back the
    // same widgets with their text.
    QWidget* textEditor = f.page.component();
    auto* text = pvtest::Child<QPlainTextEdit>(textEditor, "txtContents");
    text->moveCursor(QTextCursor::End);
    // One blank is enough to make the document differ from the stored one. It shows later whether
    // the text survived a switch, and whether it was wrongly written.
    QTest::keyClicks(text, " ");

    // Choosing the other source marks the page as changed by itself, before anything is typed into
    // the database editor.
    f.click("rbDatabase");
    QWidget* databaseEditor = f.page.component();
    ASSERT_NE(dynamic_cast<content::DsDatabaseComponent*>(databaseEditor), nullptr);
    EXPECT_FALSE(textEditor->isVisible());
    EXPECT_TRUE(f.page.Changed());
    EXPECT_EQ(f.one.chart.GetProperty("FPDBQUERY"), "") << "nothing written before OK or Apply";
    auto* connection = pvtest::Child<QLineEdit>(databaseEditor, "txtCONNECTION");
    QTest::keyClicks(connection, "sqlite:data.db");
    auto* sql = pvtest::Child<QPlainTextEdit>(databaseEditor, "txtSQL");
    QTest::keyClicks(sql, "SELECT k, v FROM t");
    EXPECT_TRUE(note->isVisible());
    EXPECT_NE(note->text().toStdString().find("is not applied"), std::string::npos) << "the edited document is left";
    pvtest::Grab(&f.page, "ContentsDataFromQuery");

    // Back and forth: what was typed on either side is still there.
    f.click("rbDocument");
    EXPECT_EQ(f.page.component(), textEditor);
    EXPECT_EQ(text->toPlainText().toStdString(), document + " ");
    f.click("rbDatabase");
    EXPECT_EQ(f.page.component(), databaseEditor);
    EXPECT_EQ(connection->text(), "sqlite:data.db");
    // Writes the database side, which is the one chosen at this moment. The stored document has no
    // trailing blank afterwards, though the text editor still held one.
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty("FPDBQUERY"), "SELECT k, v FROM t");
    EXPECT_EQ(f.one.chart.GetProperty("DBHTMLCONNECTION"), "sqlite:data.db");
    EXPECT_EQ(f.one.chart.GetProperty("Contents"), document) << "the document side was not chosen";
    EXPECT_FALSE(f.page.Changed());

    // A chart with a query opens on it; choosing its own document says what applying removes.
    f.page.SelectionChanged();
    // The choice follows the chart's data: the query just written makes the database side the one
    // shown on loading.
    EXPECT_TRUE(query->isChecked());
    EXPECT_FALSE(f.page.Changed());
    f.click("rbDocument");
    EXPECT_EQ(f.page.component(), textEditor);
    EXPECT_EQ(text->toPlainText().toStdString(), document) << "loaded afresh since the page was loaded again";
    EXPECT_EQ(note->text(), "OK and Apply remove the chart's query; its data is then this document.");
    pvtest::Grab(&f.page, "ContentsDataFromDocument");
    // Applying the document side empties the query, and an empty query is what makes the next load
    // open on the document again.
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty("FPDBQUERY"), "");
    EXPECT_EQ(f.one.chart.GetProperty("DBHTMLCONNECTION"), "sqlite:data.db") << "kept for a later query";
    f.page.SelectionChanged();
    EXPECT_TRUE(own->isChecked());
    EXPECT_TRUE(f.shown().empty()) << testing::PrintToString(f.shown());
}

TEST(Contents, AnIdentifierThatNamesNothingOrAPathIsRefused) {
    ContentsFixture f;
    // Each message is the expected beginning of the box's text. A name that cannot be created
    // gives error 429, a class that cannot serve as an editor gives 13, and a file part that is a
    // path gives 5.
    const std::pair<const char*, const char*> refused[] = {
        {"PlotvaneDTC3D.NoSuchEditor", "ERROR(429):ActiveX component can't create object: PlotvaneDTC3D.NoSuchEditor(ComponentFactory)"},
        {"Plotvane3D.ChartApplet", "ERROR(13):"},
        {"[MORE]:../../etc/passwd", "ERROR(5):"},
        {"[MORE]:/etc/passwd", "ERROR(5):"},
    };
    for (const auto& [identifier, message] : refused) {
        // The record is cleared for each identifier, so that the count of exactly one box belongs
        // to this load.
        f.boxes.boxes().shown.clear();
        f.source(identifier);
        f.page.SelectionChanged();
        ASSERT_EQ(f.shown().size(), 1u) << identifier;
        // A result of 0 from rfind with position 0 means that the text starts with the message;
        // what follows it may vary.
        EXPECT_EQ(f.shown()[0].rfind(message, 0), 0u) << f.shown()[0];
        EXPECT_NE(f.shown()[0].find("\r\nWe recommend you to save your work."), std::string::npos);
        // After a refusal the page is left without an editor, and code that uses component has to
        // expect null.
        EXPECT_EQ(f.page.component(), nullptr) << identifier;
    }
}

TEST(Contents, TheChartsOwnDocumentIsEditedAsText) {
    ContentsFixture f;
    // The stored "&amp;" is shown to the author as a plain "&" and turned back on writing: "Wed
    // &amp; Thu" is edited as "Wed & Thu" and stored as "Wed &amp; Thu" again. Loading does this
    // conversion without marking the page.
    const std::string stored = "<xml><rows><row>Wed &amp; Thu</></><cols><col>x</></><data><value>1</></></>";
    f.one.chart.SetProperty("Contents", stored);
    f.page.SelectionChanged();
    auto* text = pvtest::Child<QPlainTextEdit>(f.page.component(), "txtContents");
    EXPECT_EQ(text->toPlainText().toStdString(), "<xml><rows><row>Wed & Thu</></><cols><col>x</></><data><value>1</></></>");
    EXPECT_FALSE(f.page.Changed());
    pvtest::Grab(&f.page, "Contents");
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, " ");
    EXPECT_TRUE(f.page.Changed());
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty("Contents"), stored + " ") << "every \"&\" stored as \"&amp;\"";
}

TEST(Contents, SetAppliesAValidDocumentAtOnceAndRefusesAMalformedOne) {
    ContentsFixture f;
    f.source("");
    // Both the template and the chart are left without an identifier, so there is no editor.
    // SetButtonPressed takes the document as an argument and works all the same.
    f.one.chart.SetProperty("DSPROGID", "");
    f.page.SelectionChanged();
    EXPECT_EQ(f.page.component(), nullptr);
    std::string before = f.one.chart.XmlContents();
    // Malformed because "rows" and "xml" are never closed. It brings up one message and leaves the
    // chart's XML as it was.
    f.page.SetButtonPressed("<xml><rows><row>A</>");
    EXPECT_EQ(f.shown(), std::vector<std::string>{"Cannot show malformatted XML"});
    EXPECT_EQ(f.one.chart.XmlContents(), before);
    const std::string good = "<xml><rows><row>A</></><cols><col>x</></><data><value>7</></></>";
    // No ApplyChanges follows: a document that can be read reaches the chart with this call.
    f.page.SetButtonPressed(good);
    EXPECT_NE(f.one.chart.XmlContents(), before);
    EXPECT_NE(f.one.chart.XmlContents().find("7"), std::string::npos);
}

TEST(DsDatabaseComponent, EditsTheQuerySettingsAndKeepsThePasswordOutOfTheChart) {
    ContentsFixture f;
    f.source(content::DsDatabaseComponent::ClassId);
    f.page.SelectionChanged();
    QWidget* editor = f.page.component();
    ASSERT_NE(editor, nullptr);
    // Looks the box up in the editor rather than the page, so the editor must have been loaded
    // before.
    auto box = [&](const char* name) { return pvtest::Child<QLineEdit>(editor, name); };
    EXPECT_TRUE(pvtest::Child<QRadioButton>(editor, "rbInline")->isChecked()) << "no server connection named";
    EXPECT_TRUE(pvtest::Child<QCheckBox>(editor, "chkNoOnload")->isChecked());
    EXPECT_FALSE(box("txtDBConnection")->isEnabled());
    EXPECT_EQ(box("txtPASSWORD")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.page.Changed());

    // A server connection is typed first and then given up for the inline one. The name stays in
    // its box, yet FPDBCONNECTION must be written as empty because the radio button decides.
    pvtest::Child<QRadioButton>(editor, "rbServer")->click();
    QTest::keyClicks(box("txtDBConnection"), "Sales");
    pvtest::Child<QRadioButton>(editor, "rbInline")->click();
    QTest::keyClicks(box("txtCONNECTION"), "host=db.example.com dbname=sales");
    QTest::keyClicks(box("txtUSERNAME"), "report");
    QTest::keyClicks(box("txtPASSWORD"), "s3cr3t-Pa55");
    auto* sql = pvtest::Child<QPlainTextEdit>(editor, "txtSQL");
    // Both kinds of line break end up as a single blank in the stored query: "q1\nFROM" becomes
    // "q1 FROM" and "sales\r\nORDER" becomes "sales ORDER".
    sql->setPlainText("SELECT region, q1\nFROM sales\r\nORDER BY region");
    EXPECT_TRUE(f.page.Changed());
    pvtest::Grab(&f.page, "DsDatabaseComponent");
    f.page.ApplyChanges();

    EXPECT_EQ(f.one.chart.GetProperty("FPDBCONNECTION"), "") << "the inline connection chosen";
    EXPECT_EQ(f.one.chart.GetProperty("FPDBQUERY"), "SELECT region, q1 FROM sales ORDER BY region");
    EXPECT_EQ(f.one.chart.GetProperty("DBHTMLUPDATEONLOAD"), "True");
    std::string reference = f.one.chart.GetProperty(ChartDTC::PasswordKey);
    EXPECT_TRUE(SecretStore::IsReference(reference)) << "the chart keeps a reference only";
    // The password is found by the reference together with the connection text and the user name
    // it was stored for, so all three have to match what was applied.
    EXPECT_EQ(SecretStore::Get(reference, "host=db.example.com dbname=sales", "report"), "s3cr3t-Pa55");
    struct stat st {};
    // The call must succeed before st_mode means anything, hence an assertion that ends the test.
    ASSERT_EQ(::stat(SecretStore::StoreFile().c_str(), &st), 0);
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The first part of the password is searched for in the store's file and in the chart's saved
    // bytes; neither may hold it as readable text.
    EXPECT_EQ(pvtest::ReadFile(SecretStore::StoreFile()).find("s3cr3t"), std::string::npos);
    EXPECT_EQ(f.one.chart.GetPropertiesBytes().find("s3cr3t"), std::string::npos);
    EXPECT_EQ(f.one.chart.PrintableValue(ChartDTC::PasswordKey), "********");

    f.page.SelectionChanged();
    EXPECT_EQ(box("txtPASSWORD")->text(), "s3cr3t-Pa55") << "read back from the store, hidden";
}

// A visit is no edit, whatever the chart holds; every field is, and what it holds reaches the chart.
TEST(DsDatabaseComponent, AVisitLeavesApplyOffAndEveryEditLightsItAndIsWritten) {
    ContentsFixture f;
    f.one.chart.SetProperty("FPDBQUERY", "SELECT k, v FROM t");  // the shipped template's database editor
    f.one.chart.SetProperty("FPDBCONNECTION", "Shop");
    f.page.show();
    // The second round loads into an editor that already holds values, and hiding and showing
    // refreshes it once more. Neither may pass for an edit, nor may the page type the list shows
    // when the chart stores none.
    for (int visit = 0; visit < 2; ++visit) {
        f.page.SelectionChanged();
        f.page.hide();
        f.page.show();  // shown again by the frame: a refresh
        EXPECT_FALSE(f.page.Changed()) << "visit " << visit << ", with no page type stored";
    }
    ASSERT_NE(dynamic_cast<content::DsDatabaseComponent*>(f.page.component()), nullptr);

    // One row for each control: what is done to it, the property it belongs to and the value
    // expected there after applying. Typed text is added at the end of what was loaded, so "Shop"
    // and "2" give "Shop2". The FPDBCONNECTION rows rely on the loop setting "Shop" again.
    const struct {
        const char* control;
        const char* typed;  // typed into a box; nullptr: the control is clicked or chosen
        const char* key;
        std::string stored;
    } edits[] = {
        {"txtSQL", " ORDER BY k", "FPDBQUERY", "SELECT k, v FROM t ORDER BY k"},
        {"txtDBConnection", "2", "FPDBCONNECTION", "Shop2"},
        {"txtFrom", "3", "DBHTMLFROM", "3"},
        {"txtSize", "10", "DBHTMLSIZE", "10"},
        {"txtColLabel", "1", "DBHTMLROWLABELCTR", "1"},
        {"txtOnAfterUpdate", "done()", "DBHTMLONAFTERUPDATE", "done()"},
        {"txtOnBeforeUpdate", "ask()", "DBHTMLONBEFOREUPDATE", "ask()"},
        {"cmbPageType", nullptr, "DBHTMLPAGETYPE", "JSP"},
        {"chkNoOnload", nullptr, "DBHTMLUPDATEONLOAD", "False"},
        {"rbInline", nullptr, "FPDBCONNECTION", ""},
    };
    for (const auto& e : edits) {
        // Earlier rows leave their edits in the chart, but the connection is put back each time:
        // one row turns it into "Shop2", another empties it. Loading again afterwards also gives
        // each row an unchanged page to start from.
        f.one.chart.SetProperty("FPDBCONNECTION", "Shop");
        f.page.SelectionChanged();
        ASSERT_FALSE(f.page.Changed());
        QWidget* control = pvtest::Child<QWidget>(f.page.component(), e.control);
        // The order of the branches matters. The SQL box also has typed text, but it is no
        // QLineEdit and must be caught before the branch that casts to one.
        if (auto* sql = qobject_cast<QPlainTextEdit*>(control)) {
            sql->moveCursor(QTextCursor::End);
            QTest::keyClicks(sql, e.typed);
        } else if (e.typed) {
            // The cast is unchecked: a row with typed text must name a QLineEdit unless it names
            // the SQL box. The cursor is moved to the end so that the text is appended.
            auto* box = static_cast<QLineEdit*>(control);
            box->end(false);
            QTest::keyClicks(box, e.typed);
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            list->setFocus();
            list->setCurrentIndex(list->findText("JSP"));
        } else {
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
        }
        EXPECT_TRUE(f.page.Changed()) << e.control << " lights Apply";
        f.page.ApplyChanges();
        EXPECT_EQ(f.one.chart.GetProperty(e.key), e.stored) << e.control;
        EXPECT_FALSE(f.page.Changed());
    }
    EXPECT_TRUE(f.shown().empty()) << testing::PrintToString(f.shown());
}

// The password field shows what this user's store keeps for the chart's login; a reference kept
// for someone else stays in the chart as it is unless the author types a password.
TEST(DsDatabaseComponent, AReferenceTheStoreLacksStaysUnlessAPasswordIsTyped) {
    ContentsFixture f;
    // Has the form of a reference, but this user's store keeps nothing under it.
    const std::string theirs = "secret:0123456789abcdef";
    f.one.chart.SetProperty("DBHTMLCONNECTION", "host=db.example.com dbname=sales");
    f.one.chart.SetProperty("DBHTMLUSERNAME", "report");
    f.one.chart.SetProperty("FPDBQUERY", "SELECT 1");
    f.one.chart.SetProperty(ChartDTC::PasswordKey, theirs);
    f.page.SelectionChanged();
    QWidget* editor = f.page.component();
    auto* password = pvtest::Child<QLineEdit>(editor, "txtPASSWORD");
    EXPECT_EQ(password->text(), "") << "nothing of theirs to show";
    auto* sql = pvtest::Child<QPlainTextEdit>(editor, "txtSQL");
    sql->moveCursor(QTextCursor::End);
    // Editing just the query makes the page write while the password box is empty. An empty box
    // must not be taken as a wish to drop the reference.
    QTest::keyClicks(sql, " AS one");
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty("FPDBQUERY"), "SELECT 1 AS one");
    EXPECT_EQ(f.one.chart.GetProperty(ChartDTC::PasswordKey), theirs) << "kept as it was";

    f.page.SelectionChanged();
    // The pointer found before the reload still serves, since the page keeps its database editor
    // from one load to the next.
    QTest::keyClicks(password, "mine-Pa55");
    f.page.ApplyChanges();
    const std::string mine = f.one.chart.GetProperty(ChartDTC::PasswordKey);
    // A typed password gets a reference of its own, which replaces the one the store could not
    // resolve.
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(SecretStore::Get(mine, "host=db.example.com dbname=sales", "report"), "mine-Pa55");

    // A named connection: the password is looked up for the text the name stands for.
    IniModule::SaveSettingValue("Connections", "Shop", "host=shop.example.com dbname=shop");
    // Stored under the connection text that "Shop" stands for, not under the name. The page has to
    // resolve the name first to find the password.
    const std::string shop = SecretStore::Put("host=shop.example.com dbname=shop", "report", "shop-Pa55").reference;
    f.one.chart.SetProperty("FPDBCONNECTION", "Shop");
    f.one.chart.SetProperty(ChartDTC::PasswordKey, shop);
    f.page.SelectionChanged();
    EXPECT_TRUE(pvtest::Child<QRadioButton>(editor, "rbServer")->isChecked());
    EXPECT_EQ(password->text(), "shop-Pa55");
    EXPECT_FALSE(f.page.Changed());
    // An edit that touches neither login nor password must leave the reference as it is.
    QTest::keyClicks(pvtest::Child<QLineEdit>(editor, "txtSize"), "5");
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty(ChartDTC::PasswordKey), shop);

    // Another user name: the password shown goes with it, since the old reference unlocks the old login only.
    f.page.SelectionChanged();
    pvtest::Child<QRadioButton>(editor, "rbInline")->click();
    pvtest::Child<QLineEdit>(editor, "txtCONNECTION")->clear();
    // The same connection text as "Shop" stands for, now typed inline, so that of the login's two
    // parts the user name alone changes.
    QTest::keyClicks(pvtest::Child<QLineEdit>(editor, "txtCONNECTION"), "host=shop.example.com dbname=shop");
    // Typed after the loaded name, which makes "report" into "report2".
    QTest::keyClicks(pvtest::Child<QLineEdit>(editor, "txtUSERNAME"), "2");
    f.page.ApplyChanges();
    const std::string moved = f.one.chart.GetProperty(ChartDTC::PasswordKey);
    EXPECT_NE(moved, shop);
    // The password shown was stored again for the new login, under a new reference. Keeping the
    // old one would leave the chart with a reference that does not fit "report2".
    EXPECT_EQ(SecretStore::Get(moved, "host=shop.example.com dbname=shop", "report2"), "shop-Pa55");
    EXPECT_TRUE(f.shown().empty()) << testing::PrintToString(f.shown());
}

TEST(DsDatabaseComponent, ThePageTypeFollowsHowTheChartIsDelivered) {
    ContentsFixture f;
    f.source(content::DsDatabaseComponent::ClassId);
    // The delivery setting overrides the page type stored in the chart: "CFM" is shown as "JSP",
    // the list is locked, and applying replaces the stored value.
    f.one.chart.SetProperty("DISPLAYAS", "JSP");
    f.one.chart.SetProperty("DBHTMLPAGETYPE", "CFM");
    // The comparison is exact, so the lower-case "false" loads as a checked box. The click further
    // down then unchecks it, and "False" is written.
    f.one.chart.SetProperty("DBHTMLUPDATEONLOAD", "false");
    f.page.SelectionChanged();
    auto* type = pvtest::Child<QComboBox>(f.page.component(), "cmbPageType");
    EXPECT_EQ(type->currentText(), "JSP");
    EXPECT_FALSE(type->isEnabled());
    EXPECT_TRUE(pvtest::Child<QCheckBox>(f.page.component(), "chkNoOnload")->isChecked()) << "only \"False\" unchecks";
    pvtest::Child<QCheckBox>(f.page.component(), "chkNoOnload")->click();
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty("DBHTMLPAGETYPE"), "JSP");
    EXPECT_EQ(f.one.chart.GetProperty("DBHTMLUPDATEONLOAD"), "False");
}

TEST(Custom, EachLoadShowsTheChartsValuesSoThatApplyingOverwritesNothingNewer) {
    pvtest::ChartPageFixture<pages::Custom> f;
    f.page.resize(560, 380);
    f.page.SelectionChanged();
    pvtest::Grab(&f.page, "Custom");
    // Tells whether a line edit of the customizer that is visible on the page holds exactly this
    // text. A match in a hidden box does not count.
    auto shows = [&](const QString& text) {
        for (QLineEdit* box : f.page.customizer().findChildren<QLineEdit*>())
            if (box->isVisibleTo(&f.page) && box->text() == text) return true;
        return false;
    };
    f.one.chart.SetProperty("RUNTIMEPATH", "js/charts");  // set on another page since the first load
    f.page.SelectionChanged();
    EXPECT_TRUE(shows("js/charts")) << "the second load shows the newer value";
    // Applying right after the reload must leave the newer path in place instead of bringing back
    // the one from the first load.
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty("RUNTIMEPATH"), "js/charts");
    EXPECT_FALSE(f.page.Changed());
}

// Calls the parser directly, without a page. The result is empty for a class identifier, holds
// section and file for a spec source, and a file part that is not a plain name throws. Without a
// colon the file is empty.
TEST(Contents, SpecSourcesAreReadFromTheIdentifier) {
    EXPECT_FALSE(pages::SpecSourceOf(" [MINE]")) << "a blank before \"[\" makes a class identifier";
    EXPECT_FALSE(pages::SpecSourceOf("PlotvaneDTC3D.DsContentsComponent"));
    auto mine = pages::SpecSourceOf("[MINE]  ");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->section, "MINE");
    EXPECT_EQ(mine->file, "");
    auto other = pages::SpecSourceOf("[MORE]:OTHER.DAT");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->section, "MORE");
    EXPECT_EQ(other->file, "OTHER.DAT");
    // The file part may not climb up, be absolute or contain a backslash. Once the colon is there
    // a name is required too, so "[S]:" throws although "[S]" alone would be accepted.
    for (const char* path : {"[S]:../x.DAT", "[S]:/etc/passwd", "[S]:sub\\x.DAT", "[S]:", "[S]:.."})
        EXPECT_THROW(pages::SpecSourceOf(path), DtcError) << path;
}
