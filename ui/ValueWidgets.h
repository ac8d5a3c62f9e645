#pragma once
// Putting values into widgets by code, by the pages' rule: a control's change handler (bound to
// its value-changed signal) runs exactly when the shown value changes, as if the author had
// changed it; putting the value a control already shows runs nothing. Texts are windows-1252;
// a multi-line box gives its lines back joined by CR LF.

#include <QStringList>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace pv::ui {

void SetText(QLineEdit* box, const std::string& text);
void SetText(QPlainTextEdit* box, const std::string& text);
std::string TextOf(const QLineEdit* box);
std::string TextOf(const QPlainTextEdit* box);
// The same for the chart engine's texts and for documents being edited (ui/Text.h).
void SetCarriedText(QLineEdit* box, const std::string& text);
std::string CarriedTextOf(const QLineEdit* box);
void SetDocumentText(QPlainTextEdit* box, const std::string& text);
// The shown entry's text; empty with nothing selected.
std::string TextOf(const QComboBox* list);
std::string SelectedText(const QListWidget* list);

// Empties the list and adds the entries, leaving nothing selected and running no handler (a combo
// box would otherwise select its first entry by itself). Selecting afterwards runs the handler.
void FillList(QComboBox* list, const std::vector<std::string>& entries);
void FillList(QListWidget* list, const std::vector<std::string>& entries);

// Splits at every separator, without trimming; an empty text gives no parts.
std::vector<std::string> SplitList(const std::string& text, char separator = ',');

} // namespace pv::ui
