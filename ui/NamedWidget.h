#pragma once
// A captioned widget (button, option button, check box) with its control name as objectName, as
// the forms and their tests find them.

#include <QString>
#include <QWidget>

namespace pv::ui {

template <class Widget> Widget* NamedWidget(const char* name, const QString& caption, QWidget* parent) {
    auto* widget = new Widget(caption, parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace pv::ui
