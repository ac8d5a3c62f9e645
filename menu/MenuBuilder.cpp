/*
 * Runs the dialog that edits a menu as a table of entries with levels. Showing it reads xml,
 * choices and useCustomMenu into menu_ and the controls, so these must be set beforehand; only Ok
 * writes xml and useCustomMenu back. Row i of the list stands for entry i of menu_: a handler
 * changes the table first, then calls redraw to bring the rows into line, and select where another
 * entry becomes current. While showEntry fills the controls, showing_ keeps the caption and type
 * handlers from taking that for the user's input.
 */
#include "menu/MenuBuilder.h"

#include "platform/MessageBoxes.h"
#include "ui/Guard.h"
#include "ui/NamedWidget.h"
#include "ui/Text.h"
#include "ui/Twips.h"
#include "ui/ValueWidgets.h"

#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace pv::menu {

using namespace pv::ui;

namespace {

const char* const Form = "frmMenuBuilder";
const char* const Title = "Menu Editor";
const char* const NotAMenu = "The stored pop-up menu could not be read, so the editor starts with an empty "
                             "custom menu. The stored menu stays as it is unless you press \"Ok\".";

// The form's measures, in twips.
const int FormWidth = 6600;
const int CustomHeight = 5955;
const int SystemHeight = 1695;
const int ButtonsAboveBottom = 915;
const int Margin = 120;

// Each level adds three dots: a caption "Copy" at level 2 shows as "......Copy".
QString lineOf(const MenuNode& node) {
    return QString("...").repeated(node.level) + FromCp1252(node.label);
}

} // namespace

// The widgets must exist before connectHandlers uses them. No menu is read here; that waits until
// the dialog is shown.
frmMenuBuilder::frmMenuBuilder(QWidget* parent) : QDialog(parent) {
    setObjectName(Form);
    setWindowTitle(Title);
    build();
    connectHandlers();
    rbScript->setChecked(true);
    showAction(ScriptEntry);
    rbSystemMenu->setChecked(true);
    showMenuPart(false);
}

frmMenuBuilder::~frmMenuBuilder() = default;

frmMenuBuilder& frmMenuBuilder::Shared() {
    // A window must go before the application does: the editor is deleted when the application's
    // event loop ends. A program that never runs one (a test) leaves it to the end of the process,
    // when no window may be deleted any more.
    static QPointer<frmMenuBuilder> shared;
    // The QPointer turns null when the dialog is deleted, so a later call builds a new one and a
    // second delete does nothing.
    if (!shared) {
        shared = new frmMenuBuilder();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete shared.data(); });
    }
    return *shared;
}

// Layouts arrange only the inside of the three panels. The panels themselves are placed by hand:
// the choice row here, the other two in showMenuPart.
void frmMenuBuilder::build() {
    auto* choice = new QWidget(this);
    auto* choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    rbSystemMenu = NamedWidget<QRadioButton>("rbSystemMenu", "System Menu", choice);
    rbCustomMenu = NamedWidget<QRadioButton>("rbCustomMenu", "Custom Menu", choice);
    choiceRow->addWidget(rbSystemMenu);
    choiceRow->addSpacing(16);
    choiceRow->addWidget(rbCustomMenu);
    choiceRow->addStretch(1);
    int margin = TwipsToPixels(Margin, this);
    choice->setGeometry(margin, margin, TwipsToPixels(FormWidth, this) - 2 * margin,
                        choice->sizeHint().height());

    custom = new QWidget(this);
    custom->setObjectName("custom");
    auto* grid = new QGridLayout(custom);
    grid->setContentsMargins(0, 0, 0, 0);

    lblCaption = new QLabel("Caption:", custom);
    lblCaption->setObjectName("lblCaption");
    txtCaption = new QLineEdit(custom);
    txtCaption->setObjectName("txtCaption");
    lblCaption->setBuddy(txtCaption);
    grid->addWidget(lblCaption, 0, 0);
    grid->addWidget(txtCaption, 0, 1);

    // The script box and the function list share one place; the entry's type shows one of them.
    lblAction = new QLabel("Action:", custom);
    lblAction->setObjectName("lblAction");
    txtJavaScript = new QLineEdit(custom);
    txtJavaScript->setObjectName("txtJavaScript");
    cmbProperty = new QComboBox(custom);
    cmbProperty->setObjectName("cmbProperty");
    for (QWidget* action : {static_cast<QWidget*>(txtJavaScript), static_cast<QWidget*>(cmbProperty)}) {
        QSizePolicy policy = action->sizePolicy();
        // A hidden control keeps its space, so the grid does not jump when the type changes or
        // when a separator hides both.
        policy.setRetainSizeWhenHidden(true);
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        action->setSizePolicy(policy);
    }
    grid->addWidget(lblAction, 1, 0);
    grid->addWidget(txtJavaScript, 1, 1);
    grid->addWidget(cmbProperty, 1, 1);

    frmType = new QGroupBox("Type", custom);
    frmType->setObjectName("frmType");
    auto* types = new QVBoxLayout(frmType);
    rbScript = NamedWidget<QRadioButton>("rbScript", "JavaScript", frmType);
    rbBuiltIn = NamedWidget<QRadioButton>("rbBuiltIn", "Builtin Function", frmType);
    rbSeparator = NamedWidget<QRadioButton>("rbSeparator", "Separator", frmType);
    types->addWidget(rbScript);
    types->addWidget(rbBuiltIn);
    types->addWidget(rbSeparator);
    grid->addWidget(frmType, 0, 2, 3, 1, Qt::AlignTop);
    grid->setRowStretch(2, 1);

    auto* editing = new QHBoxLayout;
    cmdInsert = NamedWidget<QPushButton>("cmdInsert", "Insert", custom);
    cmdDelete = NamedWidget<QPushButton>("cmdDelete", "Delete", custom);
    cmdDenote = NamedWidget<QPushButton>("cmdDenote", "<-", custom);
    cmdPromote = NamedWidget<QPushButton>("cmdPromote", "->", custom);
    cmdUp = NamedWidget<QPushButton>("cmdUp", "Up", custom);
    cmdDn = NamedWidget<QPushButton>("cmdDn", "Dn", custom);
    const auto editButtons = {cmdInsert, cmdDelete, cmdDenote, cmdPromote, cmdUp, cmdDn};
    // All six buttons get the same least width, that of the longest caption plus 16 pixels.
    int widest = 0;
    for (QPushButton* b : editButtons)
        widest = std::max(widest, b->fontMetrics().horizontalAdvance(b->text()));
    for (QPushButton* b : editButtons) {
        // Six buttons share the row equally rather than each taking the style's wide minimum.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumWidth(widest + 16);
        // Otherwise an edit button with the focus would become the default button and take Enter
        // from Ok.
        b->setAutoDefault(false);
        editing->addWidget(b, 1);
    }
    grid->addLayout(editing, 3, 0, 1, 3);

    lstMenu = new QListWidget(custom);
    lstMenu->setObjectName("lstMenu");
    lstMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(lstMenu, 4, 0, 1, 3);
    grid->setRowStretch(4, 4);
    grid->setColumnStretch(1, 1);

    buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    cmdOK = NamedWidget<QPushButton>("cmdOK", "Ok", buttons);
    cmdCancel = NamedWidget<QPushButton>("cmdCancel", "Cancel", buttons);
    cmdOK->setDefault(true);
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdOK);
    buttonRow->addWidget(cmdCancel);

    // The filter sees Enter and the arrow keys before the line edit does. Without it, Enter in the
    // caption would go on to the dialog and press Ok.
    txtCaption->installEventFilter(this);

    // Each call starts from the widget that ended the one before, so a new control must be linked
    // into the chain at both sides.
    setTabOrder(rbSystemMenu, rbCustomMenu);
    setTabOrder(rbCustomMenu, txtCaption);
    setTabOrder(txtCaption, txtJavaScript);
    setTabOrder(txtJavaScript, cmbProperty);
    setTabOrder(cmbProperty, rbScript);
    setTabOrder(rbScript, rbBuiltIn);
    setTabOrder(rbBuiltIn, rbSeparator);
    setTabOrder(rbSeparator, cmdInsert);
    setTabOrder(cmdInsert, cmdDelete);
    setTabOrder(cmdDelete, cmdDenote);
    setTabOrder(cmdDenote, cmdPromote);
    setTabOrder(cmdPromote, cmdUp);
    setTabOrder(cmdUp, cmdDn);
    setTabOrder(cmdDn, lstMenu);
    setTabOrder(lstMenu, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmMenuBuilder::connectHandlers() {
    // A change of choice toggles two buttons, one off and one on. Testing checked lets only the
    // button switched on act.
    connect(rbSystemMenu, &QRadioButton::toggled, this, Guard(Form, [this](bool checked) {
                if (checked) showMenuPart(false);
            }));
    connect(rbCustomMenu, &QRadioButton::toggled, this, Guard(Form, [this](bool checked) {
                if (checked) showMenuPart(true);
            }));
    connect(rbScript, &QRadioButton::toggled, this, Guard(Form, [this](bool checked) {
                if (checked) typeChosen(ScriptEntry);
            }));
    connect(rbBuiltIn, &QRadioButton::toggled, this, Guard(Form, [this](bool checked) {
                if (checked) typeChosen(BuiltInEntry);
            }));
    connect(rbSeparator, &QRadioButton::toggled, this, Guard(Form, [this](bool checked) {
                if (checked) typeChosen(SeparatorEntry);
            }));
    connect(txtCaption, &QLineEdit::textChanged, this, Guard(Form, [this] { captionTyped(); }));
    connect(txtJavaScript, &QLineEdit::textChanged, this, Guard(Form, [this] {
                // The type is tested because the box keeps its text while hidden; only a script
                // entry may take its value from here.
                if (menu_.contains(selected()) && menu_.at(selected()).ptype == ScriptEntry)
                    menu_.at(selected()).value = TextOf(txtJavaScript);
            }));
    connect(cmbProperty, &QComboBox::currentIndexChanged, this, Guard(Form, [this](int index) {
                // Emptying the list chooses nothing.
                if (index >= 0 && menu_.contains(selected()) && menu_.at(selected()).ptype == BuiltInEntry)
                    menu_.at(selected()).value = TextOf(cmbProperty);
            }));
    connect(lstMenu, &QListWidget::currentRowChanged, this, Guard(Form, [this] { showEntry(); }));
    connect(cmdInsert, &QPushButton::clicked, this, Guard(Form, [this] { insertEntry(); }));
    connect(cmdDelete, &QPushButton::clicked, this, Guard(Form, [this] {
                // The row is noted before the removal and chosen again if it still exists, so
                // Delete can be pressed repeatedly. Deleting the last row leaves nothing selected.
                int index = selected();
                if (!menu_.remove(index)) return;
                redraw();
                select(menu_.contains(index) ? index : -1);
            }));
    auto shift = [this](int step) {
        return Guard(Form, [this, step] {
            // The row stays the same when only the level changes, so redraw, which keeps the
            // current row, is enough.
            if (menu_.shift(selected(), step)) redraw();
        });
    };
    connect(cmdPromote, &QPushButton::clicked, this, shift(+1));
    connect(cmdDenote, &QPushButton::clicked, this, shift(-1));
    auto move = [this](int step) {
        return Guard(Form, [this, step] {
            int index = selected();
            if (!menu_.swapWith(index, step)) return;
            redraw();
            // The selection follows the moved entry: Up on row 3 selects row 2, and the next press
            // moves the same entry again.
            select(index + step);
        });
    };
    connect(cmdUp, &QPushButton::clicked, this, move(-1));
    connect(cmdDn, &QPushButton::clicked, this, move(+1));
    connect(cmdOK, &QPushButton::clicked, this, Guard(Form, [this] { okPressed(); }));
    // Cancel leaves xml and useCustomMenu as they were; the edits left in menu_ are cleared by the
    // next load.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmMenuBuilder::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Coming back from being minimised is no new opening.
    if (!event->spontaneous()) Guarded([this] { load(); }, Form);
}

// Starts every opening from the stored menu, so edits given up with Cancel do not come back in the
// shared dialog.
void frmMenuBuilder::load() {
    // The function list is filled first because showAction looks up entry values in it. Whatever
    // the list's handler writes into the old table meanwhile goes with the clear below.
    FillList(cmbProperty, choices ? choices->GetKeys() : std::vector<std::string>{});
    menu_.clear();
    // Blank text counts as a readable, empty menu and brings no message. Other text that is no
    // menu document leaves the table empty and xml untouched.
    bool readable = xml.find_first_not_of(" \t\r\n") == std::string::npos || IsMenuDocument(xml);
    if (readable) ReadXml(xml, menu_, choices.get());
    redraw();
    select(menu_.count() > 0 ? 0 : -1);
    // Qt does not let the checked button of an exclusive group be unchecked directly. If
    // useCustomMenu is false, the first line may therefore do nothing, and the second switches
    // over by checking the partner.
    rbCustomMenu->setChecked(useCustomMenu);
    rbSystemMenu->setChecked(!useCustomMenu);
    // Called directly as well, since the buttons signal nothing when the choice is the same as
    // before.
    showMenuPart(useCustomMenu);
    if (!readable) messageBoxes().show(Title, NotAMenu, MsgIcon::Information, MsgButtons::OK);
}

// Sizes the form for either choice and hangs the buttons at a fixed distance from its bottom: 5955
// - 915 = 5040 twips down for a custom menu, 1695 - 915 = 780 for the system menu. The custom
// panel fills the space between the choice row and the buttons, with a margin at both ends.
void frmMenuBuilder::showMenuPart(bool customMenu) {
    int width = TwipsToPixels(FormWidth, this);
    int height = TwipsToPixels(customMenu ? CustomHeight : SystemHeight, this);
    int margin = TwipsToPixels(Margin, this);
    int buttonsTop = height - TwipsToPixels(ButtonsAboveBottom, this);
    buttons->setGeometry(margin, buttonsTop, width - 2 * margin, buttons->sizeHint().height());
    int customTop = 2 * margin + rbSystemMenu->sizeHint().height();
    custom->setGeometry(margin, customTop, width - 2 * margin, buttonsTop - margin - customTop);
    custom->setVisible(customMenu);
    setFixedSize(width, height);
}

// Between a change to the table and the redraw, the list can have a row the table lacks. Such a
// row counts as no selection, so a result of 0 or more is a valid index into menu_.
int frmMenuBuilder::selected() const {
    int row = lstMenu->currentRow();
    return menu_.contains(row) ? row : -1;
}

// The list's signal is blocked and showEntry called by hand, so it runs exactly once, even if the
// row number stays the same. After a deletion the same row can hold another entry, and the list
// would signal nothing.
void frmMenuBuilder::select(int index) {
    {
        QSignalBlocker quiet(lstMenu);
        lstMenu->setCurrentRow(menu_.contains(index) ? index : -1);
    }
    showEntry();
}

void frmMenuBuilder::showEntry() {
    int index = selected();
    // The rollback restores the flag on every way out, including the early return and an
    // exception.
    QScopedValueRollback<bool> showing(showing_, true);
    // With no selection only the caption is emptied; the type buttons stay as they are.
    if (index < 0) {
        SetText(txtCaption, {});
        return;
    }
    int16_t type = menu_.at(index).ptype;
    (type == SeparatorEntry ? rbSeparator : type == BuiltInEntry ? rbBuiltIn : rbScript)->setChecked(true);
    // Needed here because typeChosen, which otherwise calls it, returns at once while showing_ is
    // set.
    showAction(type);
    SetText(txtCaption, menu_.at(index).label);
    txtCaption->setFocus();
}

// Shows the control of the entry's type, holding the entry's own value: the other entries'
// values must not seem to be this one's.
void frmMenuBuilder::showAction(int16_t type) {
    // A separator has no action, so both controls are hidden for it.
    txtJavaScript->setVisible(type == ScriptEntry);
    cmbProperty->setVisible(type == BuiltInEntry);
    int index = selected();
    if (index < 0) return;
    // A copy, because filling either control can run its handler, which assigns to this same
    // value.
    const std::string value = menu_.at(index).value;
    if (type == ScriptEntry) SetText(txtJavaScript, value);
    if (type == BuiltInEntry) {
        // If several items equal the value, the last one is chosen. If none does, the index is -1:
        // the box shows no choice and its handler leaves the entry's value alone.
        int found = -1;
        for (int i = 0; i < cmbProperty->count(); ++i)
            if (ToCp1252(cmbProperty->itemText(i)) == value) found = i;
        cmbProperty->setCurrentIndex(found);
    }
}

// Brings the rows into line with menu_ in place, touching only those whose text differs. Signals
// are blocked because a change of row would run showEntry in the middle of the work. The current
// row is read first, since taking rows away can move it.
void frmMenuBuilder::redraw() {
    int keep = lstMenu->currentRow();
    QSignalBlocker quiet(lstMenu);
    // takeItem hands the item over to the caller, hence the delete.
    while (lstMenu->count() > menu_.count())
        delete lstMenu->takeItem(lstMenu->count() - 1);
    for (int i = 0; i < menu_.count(); ++i) {
        QString line = lineOf(menu_.at(i));
        if (i >= lstMenu->count())
            lstMenu->addItem(line);
        else if (lstMenu->item(i)->text() != line)
            lstMenu->item(i)->setText(line);
    }
    lstMenu->setCurrentRow(menu_.contains(keep) ? keep : -1);
    cmdInsert->setEnabled(!menu_.full());
}

void frmMenuBuilder::typeChosen(int16_t type) {
    // Showing an entry's type is not choosing it.
    if (showing_) return;
    int index = selected();
    if (index >= 0) {
        MenuNode& node = menu_.at(index);
        node.ptype = type;
        if (type == SeparatorEntry) {
            // The old caption is replaced for good: going back to another type leaves "--" in
            // place.
            node.label = "--";
            SetText(txtCaption, node.label);
        }
        redraw();
    }
    showAction(type);
}

void frmMenuBuilder::captionTyped() {
    if (showing_) return;
    std::string caption = TextOf(txtCaption);
    if (selected() < 0) {
        // Typing with nothing selected starts a new entry at the end; a full table takes none.
        if (!menu_.append()) return;
        // The caption must be stored before select, which puts the entry's label into the box and
        // would otherwise wipe out what was typed.
        menu_.at(menu_.count() - 1).label = caption;
        redraw();
        select(menu_.count() - 1);
        return;
    }
    menu_.at(selected()).label = caption;
    redraw();
}

// Returns true if the key is used up, even when nothing moves. Enter goes to the next entry and,
// on the last one, appends another: with three entries, Enter on row 2 creates row 3 and selects
// it.
bool frmMenuBuilder::captionKey(int key) {
    int index = selected();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with nothing selected is swallowed, so that it does not press Ok.
        if (index < 0) return true;
        if (index == menu_.count() - 1) {
            if (!menu_.append()) return true;
            redraw();
        }
        select(index + 1);
        return true;
    case Qt::Key_Up:
        if (index > 0) select(index - 1);
        return true;
    case Qt::Key_Down:
        if (menu_.contains(index + 1)) select(index + 1);
        return true;
    default:
        return false;
    }
}

void frmMenuBuilder::insertEntry() {
    int index = selected();
    if (index >= 0) {
        // If the table refuses the entry, the list and selection stay as they are.
        if (!menu_.insert(index)) return;
    } else {
        // The new entry is the one selected, so that what is typed next is its caption.
        if (!menu_.append()) return;
        index = menu_.count() - 1;
    }
    redraw();
    select(index);
}

bool frmMenuBuilder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCaption && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl or Alt keep their usual meaning. Shift and the keypad do not
        // count, so the keypad's Enter works too.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QDialog::eventFilter(watched, event);
        // Stays false unless captionKey finishes and claims the key, which then goes on to the
        // line edit as usual.
        bool handled = false;
        Guarded([&] { handled = captionKey(key->key()); }, Form);
        if (handled) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmMenuBuilder::okPressed() {
    // Checked before anything is stored: a menu that fails leaves the dialog open and both results
    // unchanged.
    if (!ValidateMenuStructure(menu_)) {
        messageBoxes().show(Title, "Menu Item Skipped a level", MsgIcon::Exclamation, MsgButtons::OK);
        return;
    }
    // The table is written even when System Menu is chosen, so the custom entries are still there
    // when the user switches back. Both results must be set before accept closes the dialog.
    xml = GetMenuXml(menu_, choices.get());
    useCustomMenu = rbCustomMenu->isChecked();
    accept();
}

} // namespace pv::menu
