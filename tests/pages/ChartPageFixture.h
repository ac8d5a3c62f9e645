#pragma once
// A chart control on a page of its own, with the installation's templates, recorded message
// boxes and dialogs, and a page of type PAGE editing it; typing into the page's boxes as a
// person would.

#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <string>

namespace pvtest {

struct TestChart {
    explicit TestChart(const std::string& name = "Chart1")
        : site(std::make_shared<pv::page::PageSite>(name, 400, 300, nullptr, true)), chart(site) {
        chart.InitNew();
    }
    std::shared_ptr<pv::page::PageSite> site;
    pv::ChartDTC chart;
};

template <class Page> struct ChartPageFixture {
    ScopedInstall install;
    ScopedMessageBoxes boxes;
    ScopedDialogs dialogs;
    TestChart one;
    Page page;
    ChartPageFixture() { page.setSelectedControls({&one.chart}); }

    template <class T> T* child(const char* name) { return Child<T>(&page, name); }
    // Replaces the box's text by typing; an empty text clears it.
    void type(const char* box, const std::string& text) {
        auto* edit = child<QLineEdit>(box);
        edit->selectAll();
        if (text.empty())
            edit->del();
        else
            QTest::keyClicks(edit, QString::fromStdString(text));
    }
    // Text at the cursor as an input method hands it over (the way most characters beyond the
    // keyboard's arrive).
    void compose(const char* box, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(child<QLineEdit>(box), &event);
    }
    // A click on a button, or on the box of a check box or option (which may be wider than its
    // caption: a click beside the caption does nothing).
    void click(const char* name) {
        QWidget* widget = child<QWidget>(name);
        bool boxed = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, boxed ? QPoint(8, widget->height() / 2) : QPoint());
    }
    pv::chart::ChartStyles& styles() { return one.chart.getStyles(); }
};

} // namespace pvtest
