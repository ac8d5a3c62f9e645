#pragma once
// The chart's main look: its class, the basic switches, the selected row and column, the data
// table's ratio, the initial bucket count, the font and the custom pop-up menu. One class for the
// property page "Styles" and, with three more fields (name, width, height), for the tabbed
// editor's form `AlStyles`.

#include "pages/ChartPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pv::pages {

class Styles : public ChartPage {
    Q_OBJECT
public:
    explicit Styles(PageForm form = PageForm::PropertyPage, QWidget* parent = nullptr);

    // Only marks the page changed.
    void StyleChanged() { markChanged(); }

protected:
    void load() override;
    void apply() override;

private:
    bool menuAllowed() const;
    void fillClassList(const std::string& current);
    std::string selectedClass() const;
    void openMenuEditor();

    QComboBox* cmbDiagramType;
    QCheckBox* chkIsTransposed;
    QCheckBox* chkHasBorder;
    QCheckBox* chkHasLegend;
    QCheckBox* chkHasPopupMenu;
    QCheckBox* cbXGridVisible;
    QCheckBox* cbYGridVisible;
    QLineEdit* txtSelectedRow;
    QLineEdit* txtSelectedCol;
    QLineEdit* txtDataViewRatio;
    QLineEdit* txtBucketCount;
    QComboBox* cmbFontName;
    QComboBox* cmbFontSize;
    QCheckBox* chkFontBold;
    QCheckBox* chkFontItalic;
    QPushButton* cmdMenuBuilder;
    QPushButton* cmdAbout;
    // The tab form's own fields; none in the property page.
    QLineEdit* txtAppletID = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
};

// The tabbed editor's form of the page; its changed flag is its own business.
class AlStyles : public Styles {
    Q_OBJECT
public:
    explicit AlStyles(QWidget* parent = nullptr) : Styles(PageForm::TabForm, parent) { setObjectName("AlStyles"); }

private:
    using PropertyPage::Changed;
};

} // namespace pv::pages
