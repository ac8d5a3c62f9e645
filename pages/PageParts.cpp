/*
 * Builds the named controls that pages are laid out from, ties their edit signals to the page's
 * changed flag, and moves codes and entries in and out of option groups and lists. Each builder
 * hands its control to a Qt parent, which owns it, so the returned pointers are not for deletion.
 * Once MarkChangedOnEdit has run, values set by code travel through the same signals as the
 * author's edits, except that FillAndSelect mutes a list while refilling it.
 */
#include "pages/PageParts.h"

#include "pages/PropertyPage.h"
#include "ui/Guard.h"
#include "ui/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace pv::pages {

QLineEdit* NumberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    // No validator is set, so whoever reads the box has to cope with text that is not a number.
    box->setMinimumWidth(64);
    box->setMaximumWidth(90);
    return box;
}

QLineEdit* TextBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QComboBox* ChoiceList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

QComboBox* TypableList(QWidget* parent, const char* name) {
    QComboBox* list = ChoiceList(parent, name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

QCheckBox* Switch(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QRadioButton* Option(QWidget* parent, const char* name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

void OptionGroup(QWidget* parent, std::initializer_list<QRadioButton*> options) {
    // Radio buttons under one parent exclude each other by default; a button group of their own
    // replaces that, and it is deleted with `parent`.
    auto* group = new QButtonGroup(parent);
    for (QRadioButton* option : options) group->addButton(option);
}

int CodedOptions::code() const {
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i]->isChecked()) return static_cast<int>(i);
    return 0;
}

void CodedOptions::choose(int code) {
    // With three options, code 1 turns on the second and code 3 does nothing.
    if (code >= 0 && code < static_cast<int>(options_.size())) options_[static_cast<size_t>(code)]->setChecked(true);
}

QGroupBox* Frame(QWidget* parent, const QString& caption, const char* name) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    return frame;
}

QWidget* OptionRow(QWidget* parent, const char* name, const QString& caption, std::initializer_list<QRadioButton*> options) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, row);
    layout->addWidget(label);
    auto* group = new QButtonGroup(row);
    for (QRadioButton* option : options) {
        // The row takes the option over from its former parent, so the option is shown, hidden and
        // deleted with the row.
        option->setParent(row);
        layout->addSpacing(8);
        layout->addWidget(option);
        group->addButton(option);
    }
    // An empty list has no first option to dereference. The buddy lets a mnemonic in the caption
    // move the focus to that option.
    if (options.size() > 0) label->setBuddy(*options.begin());
    layout->addStretch(1);
    return row;
}

void ClearOptions(const CodedOptions& options) {
    for (QRadioButton* option : options.options()) {
        QButtonGroup* group = option->group();
        // An exclusive group refuses to turn off its checked button, so exclusivity is lifted just
        // for this step.
        if (group) group->setExclusive(false);
        option->setChecked(false);
        if (group) group->setExclusive(true);
    }
}

void MarkChangedOnEdit(PropertyPage* page, std::initializer_list<QWidget*> controls) {
    // The page's object name is copied here, so it has to be set before this call.
    auto marks = ui::Guard(page->objectName().toStdString(), [page] { page->setChanged(true); });
    for (QWidget* control : controls) {
        if (!control) continue;
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            QObject::connect(box, &QCheckBox::toggled, page, marks);
        } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
            // Only the option turned on: the one turned off in its group is the same edit.
            QObject::connect(option, &QRadioButton::toggled, page, [marks](bool on) {
                if (on) marks();
            });
        } else if (auto* text = qobject_cast<QLineEdit*>(control)) {
            QObject::connect(text, &QLineEdit::textChanged, page, marks);
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            QObject::connect(list, &QComboBox::currentIndexChanged, page, marks);
            // Editability is tested once, at this point: a list made editable later would not
            // report typed text.
            if (list->isEditable()) QObject::connect(list, &QComboBox::editTextChanged, page, marks);
        }
    }
}

void FillAndSelect(QComboBox* list, const std::vector<std::string>& entries, int selected) {
    {
        // Emptying and filling the list is no choice of the author's.
        QSignalBlocker quiet(list);
        list->clear();
        for (const std::string& entry : entries) list->addItem(ui::FromCp1252(entry));
        // Qt selects the first entry added to an empty list. Without this reset, a request for
        // entry 0 would find it already current and the handler would not run.
        list->setCurrentIndex(-1);
    }
    // The blocker has ended, so this selection is signalled. With three entries, `selected` 3 is
    // out of range and becomes -1.
    Select(list, selected < static_cast<int>(entries.size()) ? selected : -1);
}

void Select(QComboBox* list, int index) {
    if (index != list->currentIndex()) list->setCurrentIndex(index);
}

int IndexOfCode(const std::vector<int>& codes, int code, int fallback) {
    // Codes 2, 5, 5 searched for 5 give index 1.
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return fallback;
}

} // namespace pv::pages
