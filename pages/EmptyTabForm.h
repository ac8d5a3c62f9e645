#pragma once
// A tab of the tabbed editor whose page is still to come: one line saying what the tab will
// edit; it loads and writes nothing.

#include "pages/PropertyPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pv::pages {

class EmptyTabForm : public PropertyPage {
    Q_OBJECT
public:
    EmptyTabForm(const QString& caption, const QString& name, const QString& coming, QWidget* parent = nullptr)
        : PropertyPage(caption, PageForm::TabForm, parent) {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        auto* line = new QLabel(coming, this);
        line->setObjectName("lblComing");
        line->setWordWrap(true);
        layout->addWidget(line);
        layout->addStretch(1);
    }

protected:
    bool editsControl(DesignTimeControl&) const override { return true; }
    void load() override {}
    void apply() override { setChanged(false); }
};

} // namespace pv::pages
