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

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pv;

namespace {

struct ContentsFixture : pvtest::ChartPageFixture<pages::Contents> {
    ContentsFixture() { page.resize(560, 380); }
    // The template's choice of editor.
    void source(const std::string& identifier) {
        IniModule::ReplaceSection(install.templateFile("DIAGRAM.DAT"), "DSPROGID",
                                  identifier.empty() ? "; none\r\n" : "#DEFINE DSPROGID " + identifier + "\r\n");
    }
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
    pvtest::WriteFile(f.install.templateFile("DIAGRAM.DAT"), pvtest::ReadFile(f.install.templateFile("DIAGRAM.DAT")) +
                                                                  "[MINE]\r\n#DEFINE TITLE_SPEC Title of mine\r\n");

    f.source("[MINE]   ");
    f.page.SelectionChanged();
    auto* customizer = dynamic_cast<pages::CustomizerControl*>(f.page.component());
    ASSERT_NE(customizer, nullptr);
    EXPECT_EQ(f.page.identifier(), "[MINE]") << "blanks after the value are ignored";
    EXPECT_EQ(pvtest::Child<QLabel>(customizer, "lblArray0")->text(), "Title of mine");

    f.source("[MORE]:OTHER.DAT");
    f.page.SelectionChanged();
    EXPECT_EQ(f.page.component(), customizer) << "one customizer, built again" << testing::PrintToString(f.shown());
    EXPECT_EQ(pvtest::Child<QLabel>(customizer, "lblArray0")->text(), "A note from elsewhere");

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
    EXPECT_EQ(f.page.component(), database) << "switching back finds the component made before";
    EXPECT_EQ(f.page.findChildren<content::DsDatabaseComponent*>().size(), 1u);
}

TEST(Contents, AnIdentifierThatNamesNothingOrAPathIsRefused) {
    ContentsFixture f;
    const std::pair<const char*, const char*> refused[] = {
        {"PlotvaneDTC3D.NoSuchEditor", "ERROR(429):ActiveX component can't create object: PlotvaneDTC3D.NoSuchEditor(ComponentFactory)"},
        {"Plotvane3D.ChartApplet", "ERROR(13):"},
        {"[MORE]:../../etc/passwd", "ERROR(5):"},
        {"[MORE]:/etc/passwd", "ERROR(5):"},
    };
    for (const auto& [identifier, message] : refused) {
        f.boxes.boxes().shown.clear();
        f.source(identifier);
        f.page.SelectionChanged();
        ASSERT_EQ(f.shown().size(), 1u) << identifier;
        EXPECT_EQ(f.shown()[0].rfind(message, 0), 0u) << f.shown()[0];
        EXPECT_NE(f.shown()[0].find("\r\nWe recommend you to save your work."), std::string::npos);
        EXPECT_EQ(f.page.component(), nullptr) << identifier;
    }
}

TEST(Contents, TheChartsOwnDocumentIsEditedAsText) {
    ContentsFixture f;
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
    f.one.chart.SetProperty("DSPROGID", "");
    f.page.SelectionChanged();
    EXPECT_EQ(f.page.component(), nullptr);
    std::string before = f.one.chart.XmlContents();
    f.page.SetButtonPressed("<xml><rows><row>A</>");
    EXPECT_EQ(f.shown(), std::vector<std::string>{"Cannot show malformatted XML"});
    EXPECT_EQ(f.one.chart.XmlContents(), before);
    const std::string good = "<xml><rows><row>A</></><cols><col>x</></><data><value>7</></></>";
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
    auto box = [&](const char* name) { return pvtest::Child<QLineEdit>(editor, name); };
    EXPECT_TRUE(pvtest::Child<QRadioButton>(editor, "rbInline")->isChecked()) << "no server connection named";
    EXPECT_TRUE(pvtest::Child<QCheckBox>(editor, "chkNoOnload")->isChecked());
    EXPECT_FALSE(box("txtDBConnection")->isEnabled());
    EXPECT_EQ(box("txtPASSWORD")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.page.Changed());

    pvtest::Child<QRadioButton>(editor, "rbServer")->click();
    QTest::keyClicks(box("txtDBConnection"), "Sales");
    pvtest::Child<QRadioButton>(editor, "rbInline")->click();
    QTest::keyClicks(box("txtCONNECTION"), "host=db.example.com dbname=sales");
    QTest::keyClicks(box("txtUSERNAME"), "report");
    QTest::keyClicks(box("txtPASSWORD"), "s3cr3t-Pa55");
    auto* sql = pvtest::Child<QPlainTextEdit>(editor, "txtSQL");
    sql->setPlainText("SELECT region, q1\nFROM sales\r\nORDER BY region");
    EXPECT_TRUE(f.page.Changed());
    pvtest::Grab(&f.page, "DsDatabaseComponent");
    f.page.ApplyChanges();

    EXPECT_EQ(f.one.chart.GetProperty("FPDBCONNECTION"), "") << "the inline connection chosen";
    EXPECT_EQ(f.one.chart.GetProperty("FPDBQUERY"), "SELECT region, q1 FROM sales ORDER BY region");
    EXPECT_EQ(f.one.chart.GetProperty("DBHTMLUPDATEONLOAD"), "True");
    std::string reference = f.one.chart.GetProperty(ChartDTC::PasswordKey);
    EXPECT_TRUE(SecretStore::IsReference(reference)) << "the chart keeps a reference only";
    EXPECT_EQ(SecretStore::Get(reference, "host=db.example.com dbname=sales", "report"), "s3cr3t-Pa55");
    struct stat st {};
    ASSERT_EQ(::stat(SecretStore::StoreFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(pvtest::ReadFile(SecretStore::StoreFile()).find("s3cr3t"), std::string::npos);
    EXPECT_EQ(f.one.chart.GetPropertiesBytes().find("s3cr3t"), std::string::npos);
    EXPECT_EQ(f.one.chart.PrintableValue(ChartDTC::PasswordKey), "********");

    f.page.SelectionChanged();
    EXPECT_EQ(box("txtPASSWORD")->text(), "s3cr3t-Pa55") << "read back from the store, hidden";
}

TEST(DsDatabaseComponent, ThePageTypeFollowsHowTheChartIsDelivered) {
    ContentsFixture f;
    f.source(content::DsDatabaseComponent::ClassId);
    f.one.chart.SetProperty("DISPLAYAS", "JSP");
    f.one.chart.SetProperty("DBHTMLPAGETYPE", "CFM");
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
    auto shows = [&](const QString& text) {
        for (QLineEdit* box : f.page.customizer().findChildren<QLineEdit*>())
            if (box->isVisibleTo(&f.page) && box->text() == text) return true;
        return false;
    };
    f.one.chart.SetProperty("RUNTIMEPATH", "js/charts");  // set on another page since the first load
    f.page.SelectionChanged();
    EXPECT_TRUE(shows("js/charts")) << "the second load shows the newer value";
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetProperty("RUNTIMEPATH"), "js/charts");
    EXPECT_FALSE(f.page.Changed());
}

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
    for (const char* path : {"[S]:../x.DAT", "[S]:/etc/passwd", "[S]:sub\\x.DAT", "[S]:", "[S]:.."})
        EXPECT_THROW(pages::SpecSourceOf(path), DtcError) << path;
}
