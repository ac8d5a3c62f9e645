#pragma once
// The template debugger "Debugger": stops a template run at a "#HALT" line (and, while stepping,
// before every text or macro line), lists the section's variables with their values, tries out
// template text against a copy of them, and answers whether to stop again at the next line.

#include "engine/Dictionary.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pv::ui {

class Debugger : public QDialog {
    Q_OBJECT
  public:
    explicit Debugger(QWidget* parent = nullptr);

    // The processing section's own variables (not a copy): shown, and evaluated against.
    DictionaryRef Args;
    // The answer: true to stop again before the next text or macro line. Step and Close set it;
    // closing the window otherwise leaves it as it was.
    bool Step = false;

    // Fills the list from Args, empties the boxes and puts the line about to be processed into
    // the command box.
    void Load(const std::string& line);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showValue();
    void evaluate();
    void answer(bool step);

    QListWidget* lstVars;
    QPlainTextEdit* txtValue;
    QLineEdit* txtCommand;
    QPushButton* cmbShow;
    QPlainTextEdit* txtMessage;
    QPushButton* cmbNext;
    QPushButton* cmdClose;
};

} // namespace pv::ui
