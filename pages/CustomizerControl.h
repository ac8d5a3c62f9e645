#pragma once
// A form that is not designed in advance: a section of a template file, run with the chart's
// custom properties as variables, names its entries (variables ending in "_SPEC",
// "_DIVIDERSPEC", "_MESSAGESPEC", and "_COMMENT"), and the form shows them as a column of
// captioned text boxes and drop-down lists, rules and messages, from fixed pools of controls. An
// edit runs the section again with the new value, so one entry's choices and state can follow
// another's. It reads and writes values through its page only.

#include "engine/Dictionary.h"
#include "pages/DataSourceComponent.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace pv {
class IniSection;
}

namespace pv::pages {

class CustomizerControl : public DataSourceComponent {
    Q_OBJECT
public:
    static constexpr const char* ClassId = "PlotvaneDTC3D.CustomizerControl";
    static constexpr int Labels = 25, TextBoxes = 13, Lists = 17, Rules = 4;

    explicit CustomizerControl(QWidget* parent = nullptr);
    ~CustomizerControl() override;

    // Builds the form from section `sName` of `fname`, run with `Args` as its variables; a form
    // built before stays as it is (values too) unless `resetWS`. A DtcError when an entry finds
    // its pool used up: the entries before it stay.
    void loadWindowSpec(std::shared_ptr<IniSection> sect, const std::string& fname, const std::string& sName,
                        const Dictionary* Args, bool resetWS = false);
    void Accept() override;
    void Discard() override;
    bool Enabled() const { return enabled_; }
    // False hides and disables every control of the form; true shows nothing again.
    void setEnabledFlag(bool enabled) override;

    // The variables the section ended with; none before the first build.
    const Dictionary* variables() const { return variables_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Editor {
        QWidget* widget = nullptr;
        std::string key;  // its variable's key in the template section ("WIDTH_SPEC")
    };

    void build();
    void hideAll();
    template <class W> W* take(std::vector<W*>& pool, int& used, const char* what, const std::string& key);
    void changed(const Editor& editor);
    void refreshComment();
    void applySpecStates();
    void place(QWidget* widget, int left, int top, int width, int height);
    int rowPixels() const;
    const Editor* editorOf(const std::string& key) const;

    std::vector<QLabel*> lblArray;
    std::vector<QLineEdit*> txtArray;
    std::vector<QComboBox*> cmbArray;
    std::vector<QFrame*> frmArray;
    QLabel* lblComment;
    QFrame* frmComment;

    std::shared_ptr<IniSection> section_;
    std::string fileName_, sectionName_;
    DictionaryRef variables_;
    std::vector<Editor> editors_;
    bool enabled_ = true;
    bool suppress_ = false;
    int captionTwips_ = 1500;
};

} // namespace pv::pages
