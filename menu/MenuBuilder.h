#pragma once
// The menu editor "Menu Editor": the chart's pop-up menu, the built-in one or a custom one built
// as an indented list of entries. The caller sets `xml`, `useCustomMenu` and `choices`, shows the
// dialog modally and reads `xml` and `useCustomMenu` after it closes. The library has one editor,
// shared by every page that opens it.

#include "engine/Dictionary.h"
#include "menu/MenuDocument.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pv::menu {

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

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void connectHandlers();
    // Each opening starts afresh from what the caller set.
    void load();
    void showMenuPart(bool customMenu);

    int selected() const;
    // Selects the entry (-1: none) and shows it in the editing controls.
    void select(int index);
    void showEntry();
    void showAction(int16_t type);
    void redraw();

    void typeChosen(int16_t type);
    void captionTyped();
    bool captionKey(int key);
    void insertEntry();
    void okPressed();

    MenuTable menu_;
    // Set while the dialog puts an entry's values into its controls: that is no typing.
    bool showing_ = false;

    QRadioButton* rbSystemMenu;
    QRadioButton* rbCustomMenu;
    QWidget* custom;
    QLabel* lblCaption;
    QLineEdit* txtCaption;
    QLabel* lblAction;
    QLineEdit* txtJavaScript;
    QComboBox* cmbProperty;
    QGroupBox* frmType;
    QRadioButton* rbScript;
    QRadioButton* rbBuiltIn;
    QRadioButton* rbSeparator;
    QPushButton* cmdInsert;
    QPushButton* cmdDelete;
    QPushButton* cmdDenote;
    QPushButton* cmdPromote;
    QPushButton* cmdUp;
    QPushButton* cmdDn;
    QListWidget* lstMenu;
    QWidget* buttons;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace pv::menu
