#pragma once
// The menu editor "Menu Editor": the chart's pop-up menu, the built-in one or a custom one built
// as an indented list of entries. The caller sets `xml`, `useCustomMenu` and `choices`, shows the
// dialog modally and reads `xml` and `useCustomMenu` after it closes. The library has one editor,
// shared by every page that opens it.

#include "engine/Dictionary.h"

#include <QDialog>

#include <string>

namespace pv::content {

class frmMenuBuilder : public QDialog {
    Q_OBJECT
public:
    explicit frmMenuBuilder(QWidget* parent = nullptr);
    ~frmMenuBuilder() override;

    // The library's one editor, made on first use.
    static frmMenuBuilder& Shared();

    std::string xml;
    bool useCustomMenu = false;
    // Built-in functions: the name shown, then type ":" parameter. Null until a page gives them.
    DictionaryRef choices;

    // TO BE BUILT: the dialog's controls and behaviour.
};

} // namespace pv::content
