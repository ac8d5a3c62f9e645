#pragma once
// The parts every chart page is built from: number boxes, lists, switches and options carrying
// their control names, one way to mark the page changed on any edit of a set of controls, one
// fill-and-select for choice lists, and a loading guard for handlers that must keep quiet while
// the page's own code fills its fields.

#include <QString>

#include <initializer_list>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace pv::pages {

class PropertyPage;

// A text box for a number: right-aligned, as wide as a number needs.
QLineEdit* NumberBox(QWidget* parent, const char* name);
// A plain text box.
QLineEdit* TextBox(QWidget* parent, const char* name);
// A drop-down list to choose from.
QComboBox* ChoiceList(QWidget* parent, const char* name);
// A list that also takes typing; what is typed is not added to the list.
QComboBox* TypableList(QWidget* parent, const char* name);
QCheckBox* Switch(QWidget* parent, const char* name, const QString& caption);
QRadioButton* Option(QWidget* parent, const char* name, const QString& caption);
// Options that choose among themselves only, though they share a frame with others.
void OptionGroup(QWidget* parent, std::initializer_list<QRadioButton*> options);
// Options that stand for the codes 0, 1, 2, ... in their order.
class CodedOptions {
public:
    CodedOptions() = default;
    explicit CodedOptions(std::vector<QRadioButton*> options) : options_(std::move(options)) {}
    // The code of the option chosen; 0 when none is.
    int code() const;
    // Chooses the option of `code`; a code no option stands for leaves the group as it was.
    void choose(int code);
    const std::vector<QRadioButton*>& options() const { return options_; }

private:
    std::vector<QRadioButton*> options_;
};

// A captioned frame around a group of controls.
QGroupBox* Frame(QWidget* parent, const QString& caption, const char* name);
// A line of options that choose among themselves, after a caption that names what they choose.
QWidget* OptionRow(QWidget* parent, const char* name, const QString& caption, std::initializer_list<QRadioButton*> options);
// Turns every option of the group off (a group of options otherwise always keeps one on).
void ClearOptions(const CodedOptions& options);

// Every edit of these controls marks the page changed: a check box or an option turned, a text
// box's text, a list's choice or typed text. Values the page's code puts in count as edits
// whenever they differ from what the control showed.
void MarkChangedOnEdit(PropertyPage* page, std::initializer_list<QWidget*> controls);

// Empties the list and adds the entries without running its handler, then selects entry
// `selected` (-1: none); selecting an entry runs the handler, as a choice of the author's would.
void FillAndSelect(QComboBox* list, const std::vector<std::string>& entries, int selected);
// Selects entry `index` (-1: none) when the list does not show it already.
void Select(QComboBox* list, int index);

// Which entry of a list stands for a code: the first entry whose code equals it, else the
// fallback; and the code of the chosen entry.
int IndexOfCode(const std::vector<int>& codes, int code, int fallback);

// Handlers that must keep quiet while the page's own code fills its fields ask `loading()`. It is
// true while a hold lives, and from the guard's making until the first hold ends when made
// `loadingAtFirst`; every hold's end leaves it false.
class LoadingGuard {
public:
    explicit LoadingGuard(bool loadingAtFirst = false) : first_(loadingAtFirst) {}
    bool loading() const { return first_ || depth_ > 0; }

    class Hold {
    public:
        explicit Hold(LoadingGuard& guard) : guard_(guard) { ++guard_.depth_; }
        ~Hold() {
            --guard_.depth_;
            guard_.first_ = false;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        LoadingGuard& guard_;
    };
    [[nodiscard]] Hold hold() { return Hold(*this); }

private:
    bool first_;
    int depth_ = 0;
};

} // namespace pv::pages
