/*
 * Checks how lines of a specification section become an edit form, and how values move between
 * that form and its host page. SpecFixture writes the section to a temporary file, load hands it
 * to the control together with the host's dictionary, and the tests find the numbered child
 * controls by name. Values go from the dictionary into the controls on the first load or on
 * Discard, and back on Accept, so a test fills the dictionary before it loads.
 */
#include "base/DtcError.h"
#include "engine/IniSection.h"
#include "pages/CustomizerControl.h"
#include "pages/CustomizerSpec.h"
#include "support/TestSupport.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace pv;
using pages::CustomizerControl;

namespace {

// The page a customizer sits in: values by name, and a count of the edits it was told of.
struct HostPage : QWidget, pages::PageContainer {
    Dictionary values;
    int changes = 0;
    CustomizerControl* customizer = new CustomizerControl(this);
    HostPage() {
        resize(600, 500);
        customizer->setGeometry(0, 0, 600, 500);
    }
    std::string GetValue(const std::string& key) override { return values.atGet(key); }
    void SetValue(const std::string& key, const std::string& val) override { values.atPut(key, val, false); }
    void RaiseChangedEvent() override { ++changes; }
    ChartDTC* containedChart() const override { return nullptr; }
};

struct SpecFixture {
    // Must stay declared before file, whose initialiser calls it. Members die in reverse order, so
    // the directory object also outlives the page.
    pvtest::TempDir dir;
    HostPage page;
    std::string file = dir.file("SPEC.DAT");
    explicit SpecFixture(const std::string& section) { pvtest::WriteFile(file, "[SPEC]\r\n" + section); }
    void load(bool reset = false) { page.customizer->loadWindowSpec(std::make_shared<IniSection>(), file, "SPEC", &page.values, reset); }
    template <class T> T* child(const char* name) { return pvtest::Child<T>(page.customizer, name); }
    QStringList items(const char* list) {
        QStringList out;
        for (int i = 0; i < child<QComboBox>(list)->count(); ++i) out << child<QComboBox>(list)->itemText(i);
        return out;
    }
};

} // namespace

TEST(CustomizerSpec, CaptionsChoicesAndTheDisabledMark) {
    struct Case {
        const char* value;
        const char* caption;
        std::vector<std::string> choices;
        bool disabled;
    };
    // The first comma ends the caption, which is trimmed on both sides. A choice loses only its
    // leading blanks (" Small " becomes "Small "), an empty choice is kept in the middle but
    // dropped at the end, and the disabled mark counts only after a comma: "Name|DISABLED" is all
    // caption.
    const Case cases[] = {
        {"Size, Small ,Medium,  Large|DISABLED", "Size", {"Small ", "Medium", "Large"}, true},
        {"Name|DISABLED", "Name|DISABLED", {}, true},
        {"Name,|DISABLED", "Name", {}, true},
        {"Kind,a,,b", "Kind", {"a", "", "b"}, false},
        {"Kind,a,b,", "Kind", {"a", "b"}, false},
        {"  Title  ,", "Title", {}, false},
        {"Plain", "Plain", {}, false},
    };
    for (const Case& c : cases) {
        pages::EditorSpec spec = pages::ParseEditorSpec(c.value);
        EXPECT_EQ(spec.caption, c.caption) << c.value;
        EXPECT_EQ(spec.choices, c.choices) << c.value;
        EXPECT_EQ(spec.disabled, c.disabled) << c.value;
    }
    // Text may follow _SPEC, as the 2 does here, and SpecVariable cuts it off with the suffix. A
    // key that holds both marks is a divider, so that mark has to be tested before the plain one.
    EXPECT_EQ(pages::KindOfSpecKey("WIDTH_SPEC2"), pages::SpecKind::Editor);
    EXPECT_EQ(pages::KindOfSpecKey("A_DIVIDERSPEC_SPEC"), pages::SpecKind::Divider);
    EXPECT_EQ(pages::KindOfSpecKey("X_COMMENT"), pages::SpecKind::None) << "only the whole key";
    EXPECT_EQ(pages::SpecVariable("WIDTH_SPEC2"), "WIDTH");
    // The row count is no plain division by the height of one row: 585 is three times 195 and
    // still gives two rows.
    for (auto [twips, rows] : {std::pair{195, 1}, {450, 2}, {585, 2}, {750, 3}}) EXPECT_EQ(pages::MessageRows(twips), rows) << twips;
}

TEST(Customizer, BuildsTheFormLoadsValuesAndWritesThemBack) {
    // Labels, text boxes and combo boxes are numbered separately, in section order. The divider
    // takes lblArray0, so WIDTH gets lblArray1 with txtArray0, the message lblArray2, and KIND
    // cmbArray0. LOCKED has no choices and therefore takes the next text box, txtArray1.
    SpecFixture f("#DEFINE _TOP_DIVIDERSPEC Page\r\n"
                  "#DEFINE WIDTH_SPEC Width\r\n"
                  "#DEFINE _NOTE_MESSAGESPEC Sizes are in pixels.\r\n"
                  "#DEFINE KIND_SPEC Kind,Bar,Line,Pie\r\n"
                  "#DEFINE LOCKED_SPEC Locked,|DISABLED\r\n"
                  "#DEFINE _COMMENT Empty values take the template's defaults.\r\n"
                  "#DEFINE OTHER plain variable\r\n");
    f.page.values.atPut("WIDTH", "480");
    f.page.values.atPut("KIND", "Line");
    f.load();
    f.page.show();
    EXPECT_EQ(f.page.changes, 0) << "loading values is no edit";
    EXPECT_EQ(f.child<QLabel>("lblArray0")->text(), "Page");
    EXPECT_TRUE(f.child<QLabel>("lblArray0")->font().bold());
    EXPECT_TRUE(f.child<QFrame>("frmArray0")->isVisible());
    EXPECT_EQ(f.child<QLabel>("lblArray1")->text(), "Width");
    EXPECT_EQ(f.child<QLineEdit>("txtArray0")->text(), "480");
    EXPECT_EQ(f.child<QLabel>("lblArray2")->text(), "Sizes are in pixels.");
    EXPECT_EQ(f.child<QComboBox>("cmbArray0")->currentText(), "Line");
    EXPECT_FALSE(f.child<QLineEdit>("txtArray1")->isEnabled()) << "|DISABLED";
    EXPECT_FALSE(f.child<QLineEdit>("txtArray2")->isVisible()) << "OTHER has no place";
    EXPECT_EQ(f.child<QLabel>("lblComment")->text(), "Empty values take the template's defaults.");
    // Rows: the divider, Width, the one-line message, Kind; each lower than the one before.
    int width = f.child<QLineEdit>("txtArray0")->y(), kind = f.child<QComboBox>("cmbArray0")->y();
    EXPECT_GT(f.child<QLabel>("lblArray2")->y(), width);
    EXPECT_GT(kind, f.child<QLabel>("lblArray2")->y());
    pvtest::Grab(f.page.customizer, "CustomizerControl");

    QLineEdit* box = f.child<QLineEdit>("txtArray0");
    // With the old text selected, the first key replaces "480", so the three keys make three
    // changes: "5", "50", "50%".
    box->selectAll();
    QTest::keyClicks(box, "50%");
    EXPECT_EQ(f.page.changes, 3);
    f.page.customizer->Accept();
    EXPECT_EQ(f.page.values.atGet("WIDTH"), "50%");
    EXPECT_EQ(f.page.values.atGet("KIND"), "Line");

    // The value changes behind the form's back, to tell a load that keeps the form's text from
    // Discard, which reads the dictionary again.
    f.page.values.atPut("WIDTH", "640");
    f.load();
    EXPECT_EQ(box->text(), "50%") << "a second load without reset keeps the form and its values";
    f.page.customizer->Discard();
    EXPECT_EQ(box->text(), "640");
}

TEST(Customizer, AChangeRunsTheSectionAgainForTheListsThatDependOnIt) {
    SpecFixture f("#DEFINE KIND_SPEC Kind,Bar,Pie\r\n"
                  "#IFEQUAL KIND Pie\r\n"
                  "#DEFINE SHAPE_SPEC Shape,Flat,Exploded\r\n"
                  "#DEFINE HOLE_SPEC Hole,None\r\n"
                  "#DEFINE DEPTH_SPEC Depth|DISABLED\r\n"
                  "#ELSE\r\n"
                  "#DEFINE SHAPE_SPEC Shape,Flat,Raised\r\n"
                  "#DEFINE HOLE_SPEC Hole,Small,Large\r\n"
                  "#DEFINE DEPTH_SPEC Depth\r\n"
                  "#ENDIF\r\n");
    f.page.values.atPut("KIND", "Bar");
    f.page.values.atPut("SHAPE", "Flat");
    f.page.values.atPut("HOLE", "Large");
    f.load();
    f.page.show();
    // KIND is now Pie, so the rerun takes the #IFEQUAL branch and refills the lists below. SHAPE
    // finds its "Flat" again, while HOLE's "Large" is not among the new choices.
    f.child<QComboBox>("cmbArray0")->setCurrentIndex(1);  // Pie
    EXPECT_EQ(f.items("cmbArray1"), (QStringList{"Flat", "Exploded"}));
    EXPECT_EQ(f.child<QComboBox>("cmbArray1")->currentText(), "Flat") << "still a choice: kept";
    EXPECT_EQ(f.child<QComboBox>("cmbArray2")->currentText(), "None") << "the only choice is taken";
    // The mark works on this rerun although DEPTH's text has no comma, unlike "Name|DISABLED"
    // given to ParseEditorSpec above.
    EXPECT_FALSE(f.child<QLineEdit>("txtArray0")->isEnabled());
    EXPECT_EQ(f.page.changes, 1) << "one edit, however many lists follow it";
    f.child<QComboBox>("cmbArray0")->setCurrentIndex(0);  // Bar
    EXPECT_EQ(f.child<QComboBox>("cmbArray2")->currentIndex(), -1) << "None is gone and Small and Large are two";
    EXPECT_TRUE(f.child<QLineEdit>("txtArray0")->isEnabled());
}

TEST(Customizer, RunningOutOfControlsStopsAtTheEntryThatFindsNone) {
    std::string section;
    // One entry more than there are text boxes: V0 to V12 fill txtArray0 to txtArray12 and V13
    // finds none. The names checked below are written out, so they have to change along with
    // TextBoxes.
    for (int i = 0; i < CustomizerControl::TextBoxes + 1; ++i)
        section += "#DEFINE V" + std::to_string(i) + "_SPEC Value " + std::to_string(i) + "\r\n";
    SpecFixture f(section);
    try {
        f.load();
        ADD_FAILURE() << "a fourteenth text entry has no text box";
    } catch (const DtcError& e) {
        EXPECT_NE(e.description().find("V13_SPEC"), std::string::npos) << e.description();
    }
    f.page.show();
    EXPECT_TRUE(f.child<QLineEdit>("txtArray12")->isVisible()) << "the entries before it stay";
    EXPECT_EQ(f.child<QLabel>("lblArray13")->text(), "Value 13") << "its caption was placed";
}
