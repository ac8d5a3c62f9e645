#pragma once
// The snippet control's page "Snippet": the snippet to insert, its variables with their values,
// and a preview of the processed snippet. The page works on a Dictionary of its own, which the
// control then shares once the page has applied.

#include "engine/Dictionary.h"
#include "pages/PropertyPage.h"

#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace pv {
class SnippetDTC;
}

namespace pv::pages {

class SnippetProperties : public PropertyPage {
    Q_OBJECT
public:
    explicit SnippetProperties(QWidget* parent = nullptr);

protected:
    bool editsControl(DesignTimeControl& control) const override;
    void load() override;
    void apply() override;

private:
    void snippetChosen();
    void variableChosen();
    void valueEdited();
    void updatePreview();
    // Empties the variables, description, value and preview (nothing loaded).
    void showNoSnippet();

    QComboBox* cmbSnippet;
    QLabel* lblDescription;
    QListWidget* lstVars;
    QPlainTextEdit* txtValue;
    QPlainTextEdit* txtTemplate;

    // The variables being edited: null until a snippet has been loaded for the current selection.
    DictionaryRef working_;
    // The snippet whose variables `working_` holds.
    std::string picked_;
};

} // namespace pv::pages
