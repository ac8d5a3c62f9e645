/*
 * Turns the variables a template section ends with into a column of live editors, and moves values
 * between those and the page. loadWindowSpec() runs the section and build() lays out its entries
 * with controls taken from hidden pools; Discard() then fills the editors from the page and
 * Accept() writes them back. An edit goes through changed(), which puts the new text among the
 * variables, runs the section again and updates the other editors in place. suppress_ marks
 * changes made by the code itself, so that they start no such run.
 */
#include "pages/CustomizerControl.h"

#include "base/DtcError.h"
#include "engine/IniSection.h"
#include "pages/CustomizerSpec.h"
#include "ui/Guard.h"
#include "ui/Text.h"
#include "ui/Twips.h"
#include "ui/ValueWidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace pv::pages {

using namespace pv::ui;

namespace {

// Positions in twips, as the form is laid out: rows of 300, captions 1500 wide (wider when a
// caption needs it, so that none is cut), editors 50 to the right of them.
constexpr int Row = 300, RowTop = 100, CaptionWidth = 1500, MaxCaptionWidth = 4500, EditorGap = 50, Margin = 10;
// Error 340 as the platform numbers it: a control array has no element of that index.
constexpr int ErrNoControl = 340;

const char* Source = "CustomizerControl";

} // namespace

CustomizerControl::CustomizerControl(QWidget* parent) : DataSourceComponent(parent) {
    setObjectName("CustomizerControl");
    auto hidden = [](QWidget* widget) {
        widget->hide();
        widget->setEnabled(false);
        return widget;
    };
    for (int i = 0; i < Labels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("lblArray%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        lblArray.push_back(static_cast<QLabel*>(hidden(label)));
    }
    for (int i = 0; i < TextBoxes; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString("txtArray%1").arg(i));
        txtArray.push_back(static_cast<QLineEdit*>(hidden(box)));
        // The signals are connected once for the whole pool. The handler looks its control up in
        // editors_, so a box that build() has not handed out does nothing when its text changes.
        connect(box, &QLineEdit::textChanged, this, Guard(Source, [this, box] {
                    for (const Editor& editor : editors_)
                        if (editor.widget == box && !suppress_) changed(editor);
                }));
    }
    for (int i = 0; i < Lists; ++i) {
        auto* list = new QComboBox(this);
        list->setObjectName(QString("cmbArray%1").arg(i));
        cmbArray.push_back(static_cast<QComboBox*>(hidden(list)));
        connect(list, &QComboBox::currentIndexChanged, this, Guard(Source, [this, list] {
                    for (const Editor& editor : editors_)
                        if (editor.widget == list && !suppress_) changed(editor);
                }));
    }
    for (int i = 0; i < Rules; ++i) {
        auto* rule = new QFrame(this);
        rule->setObjectName(QString("frmArray%1").arg(i));
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        frmArray.push_back(static_cast<QFrame*>(hidden(rule)));
    }
    lblComment = new QLabel(this);
    lblComment->setObjectName("lblComment");
    lblComment->setTextFormat(Qt::PlainText);
    lblComment->setWordWrap(true);
    hidden(lblComment);
    frmComment = new QFrame(this);
    frmComment->setObjectName("frmComment");
    frmComment->setFrameShape(QFrame::HLine);
    frmComment->setFrameShadow(QFrame::Sunken);
    hidden(frmComment);
}

CustomizerControl::~CustomizerControl() = default;

int CustomizerControl::rowPixels() const {
    // A row is 300 twips, or what an editor needs where the screen's font is larger.
    return std::max(TwipsToPixels(Row, this), cmbArray.front()->sizeHint().height() + 2);
}

// Lefts and widths are converted from twips as they are, but tops and heights are stretched so
// that 300 twips fill rowPixels(). With rows of 26 pixels a top of 400 becomes 400 * 26 / 300, so
// 35 pixels. A negative width, as a very narrow form gives, becomes 0.
void CustomizerControl::place(QWidget* widget, int left, int top, int width, int height) {
    int row = rowPixels();
    auto down = [row](int twips) { return static_cast<int>(std::lround(twips * row / static_cast<double>(Row))); };
    widget->setGeometry(TwipsToPixels(left, this), down(top), std::max(0, TwipsToPixels(width, this)), down(height));
}

// Direct children only: the inner widgets of a drop-down list belong to Qt and must keep their own
// state.
void CustomizerControl::hideAll() {
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setEnabled(false);
    }
}

template <class W> W* CustomizerControl::take(std::vector<W*>& pool, int& used, const char* what, const std::string& key) {
    if (used >= static_cast<int>(pool.size()))
        throw DtcError(ErrNoControl,
                       "Control array element '" + std::to_string(used) + "' doesn't exist: the form has no " + what +
                           " left for \"" + key + "\" (at most " + std::to_string(pool.size()) + ")",
                       Source);
    return pool[static_cast<size_t>(used++)];
}

void CustomizerControl::loadWindowSpec(std::shared_ptr<IniSection> sect, const std::string& fname,
                                       const std::string& sName, const Dictionary* Args, bool resetWS) {
    // The new section is kept even when the form is not rebuilt, and later edits run it. The file
    // and section names change only with a build, so those edits still read the section the form
    // was made from.
    section_ = std::move(sect);
    if (resetWS) variables_.reset();
    if (variables_) return;
    fileName_ = fname;
    sectionName_ = sName;
    if (Args) section_->SetVariables(*Args);
    section_->Read(fname, sName);
    variables_ = section_->GetVariables();
    build();
    // Pooled text boxes still hold the text of an earlier build, so the page's values must follow
    // each build.
    Discard();
}

void CustomizerControl::build() {
    hideAll();
    editors_.clear();
    int labels = 0, boxes = 0, lists = 0, rules = 0;
    int width = PixelsToTwips(this->width(), this);
    captionTwips_ = CaptionWidth;
    QFont bold = font();
    bold.setBold(true);
    // A first pass finds the widest caption, since all editors share one left edge. A widest
    // caption of 2000 twips puts the editors at 2050; anything above 4500 counts as 4500, and the
    // column is never narrower than 1500.
    for (int i = 0; i < variables_->Count(); ++i) {
        SpecKind kind = KindOfSpecKey(variables_->keyAtIndex(i));
        if (kind != SpecKind::Editor && kind != SpecKind::Divider) continue;
        std::string caption = kind == SpecKind::Editor ? ParseEditorSpec(variables_->valueAtIndex(i)).caption
                                                       : variables_->valueAtIndex(i);
        int needed = QFontMetrics(kind == SpecKind::Editor ? font() : bold).horizontalAdvance(FromCp1252(caption)) + 8;
        captionTwips_ = std::max(captionTwips_, std::min(PixelsToTwips(needed, this), MaxCaptionWidth));
    }
    const int editorLeft = captionTwips_ + EditorGap;
    // In a form 6000 wide with editors at 2050 this gives 3934; a form too narrow for that gets
    // 1500, and resizeEvent() fits the editors once there is room.
    int editorWidth = width > editorLeft + 16 ? width - editorLeft - 16 : CaptionWidth;
    double row = 0;
    auto show = [](QWidget* widget) {
        widget->show();
        widget->setEnabled(true);
    };
    for (int i = 0; i < variables_->Count(); ++i) {
        const std::string& key = variables_->keyAtIndex(i);
        const std::string& value = variables_->valueAtIndex(i);
        int top = static_cast<int>(Row * row) + RowTop;
        switch (KindOfSpecKey(key)) {
        case SpecKind::Message: {
            QLabel* label = take(lblArray, labels, "label", key);
            label->setFont(font());
            label->setWordWrap(false);
            label->setText(FromCp1252(value));
            place(label, Margin, top, width - 26, Row);
            label->resize(label->width(), label->sizeHint().height());
            show(label);
            // The height in pixels goes back to twips by the inverse of place()'s stretch, as
            // MessageRows() counts in rows of 300. With 26-pixel rows a label 32 high gives 369
            // twips, 0.4 + 1.23, so 2 rows.
            int heightTwips = static_cast<int>(std::lround(label->height() * Row / static_cast<double>(rowPixels())));
            row += MessageRows(heightTwips);
            break;
        }
        case SpecKind::Divider: {
            QFrame* rule = take(frmArray, rules, "rule", key);
            std::string caption = value;
            if (caption.find_first_not_of(" \t") == std::string::npos) caption.clear();
            // resizeEvent() has only the widget to go by, so the rule's left edge in twips travels
            // with it as a property: the margin for a bare rule, the editors' column for one with
            // a caption.
            rule->setProperty("pvLeft", caption.empty() ? Margin : editorLeft);
            // 135 twips above and below the rule's 30 centre it in the 300 of its row.
            place(rule, caption.empty() ? Margin : editorLeft, top + 135, caption.empty() ? width - 26 : width - editorLeft - 16, 30);
            show(rule);
            if (!caption.empty()) {
                QLabel* label = take(lblArray, labels, "label", key);
                label->setFont(bold);
                label->setWordWrap(false);
                size_t start = value.find_first_not_of(" \t"), end = value.find_last_not_of(" \t");
                label->setText(FromCp1252(value.substr(start, end - start + 1)));
                place(label, Margin, top, captionTwips_, Row);
                show(label);
            }
            row += 1;
            break;
        }
        case SpecKind::Editor: {
            EditorSpec spec = ParseEditorSpec(value);
            // Messages, divider captions and editor captions share the 25 labels, so a form can
            // run out of labels before it has used up its 13 text boxes and 17 lists.
            QLabel* label = take(lblArray, labels, "label", key);
            label->setFont(font());
            label->setWordWrap(false);
            label->setText(FromCp1252(spec.caption));
            place(label, Margin, top, captionTwips_, Row);
            show(label);
            QWidget* editor;
            if (spec.choices.empty()) {
                QLineEdit* box = take(txtArray, boxes, "text box", key);
                place(box, editorLeft, top, editorWidth, 200);
                box->resize(box->width(), std::min(rowPixels() - 2, box->sizeHint().height()));
                editor = box;
            } else {
                QComboBox* list = take(cmbArray, lists, "list", key);
                suppress_ = true;
                FillList(list, spec.choices);
                suppress_ = false;
                place(list, editorLeft, top, editorWidth, Row);
                list->resize(list->width(), std::min(rowPixels() - 2, list->sizeHint().height()));
                editor = list;
            }
            label->setBuddy(editor);
            show(editor);
            editors_.push_back({editor, key});
            row += 1;
            break;
        }
        default: break;
        }
    }
    refreshComment();
}

const CustomizerControl::Editor* CustomizerControl::editorOf(const std::string& key) const {
    for (const Editor& editor : editors_)
        if (editor.key == key) return &editor;
    return nullptr;
}

// The component must be placed in a page by now, as container() throws otherwise; before the first
// build nothing happens. The section is not run, so the lists offer what its last run gave.
void CustomizerControl::Discard() {
    if (!variables_) return;
    PageContainer& page = container();
    for (int i = 0; i < variables_->Count(); ++i) {
        const Editor* editor = editorOf(variables_->keyAtIndex(i));
        if (!editor) continue;
        std::string value = page.GetValue(SpecVariable(editor->key));
        // Without this the handlers would run the section and mark the page changed while values
        // are merely being loaded.
        suppress_ = true;
        if (auto* list = qobject_cast<QComboBox*>(editor->widget)) {
            // The last entry of that text wins; none leaves the choice as it was.
            for (int j = 0; j < list->count(); ++j)
                if (ToCp1252(list->itemText(j)) == value && list->currentIndex() != j) list->setCurrentIndex(j);
        } else if (auto* box = qobject_cast<QLineEdit*>(editor->widget)) {
            SetText(box, value);
        }
        suppress_ = false;
    }
}

// Values are written whether edited or not, disabled editors included, in the order of the
// section's variables; the entry "WIDTH_SPEC" writes "WIDTH". Telling the chart is left to the
// caller, as Custom::apply() does once this returns.
void CustomizerControl::Accept() {
    if (!variables_) return;
    PageContainer& page = container();
    for (int i = 0; i < variables_->Count(); ++i) {
        const Editor* editor = editorOf(variables_->keyAtIndex(i));
        if (!editor) continue;
        std::string text;
        if (auto* list = qobject_cast<QComboBox*>(editor->widget))
            text = TextOf(list);
        else if (auto* box = qobject_cast<QLineEdit*>(editor->widget))
            text = TextOf(box);
        page.SetValue(SpecVariable(editor->key), text);
    }
}

// The form is not rebuilt: each entry keeps its control and place, and only the other editors'
// choices and enabled states and the comment follow the new run.
void CustomizerControl::changed(const Editor& edited) {
    std::string text;
    if (auto* list = qobject_cast<QComboBox*>(edited.widget))
        text = TextOf(list);
    else if (auto* box = qobject_cast<QLineEdit*>(edited.widget))
        text = TextOf(box);
    std::string editedKey = edited.key;
    variables_->atPut(SpecVariable(editedKey), text, false);
    section_->SetVariables(*variables_);
    section_->Read(fileName_, sectionName_);
    variables_ = section_->GetVariables();
    for (const Editor& editor : editors_) {
        if (editor.key == editedKey) continue;
        EditorSpec spec = ParseEditorSpec(variables_->atGet(editor.key));
        if (auto* list = qobject_cast<QComboBox*>(editor.widget)) {
            std::string shown = TextOf(list);
            suppress_ = true;
            FillList(list, spec.choices);
            // The choice survives when its text is still offered. Otherwise a single remaining
            // choice is taken, and with several nothing is selected: with "Red" shown, an offer of
            // only "Blue" gives index 0, while "Blue" and "Green" give -1.
            int keep = -1;
            for (size_t j = 0; j < spec.choices.size(); ++j)
                if (spec.choices[j] == shown) keep = static_cast<int>(j);
            if (keep < 0 && spec.choices.size() == 1) keep = 0;
            list->setCurrentIndex(keep);
            suppress_ = false;
        }
        editor.widget->setEnabled(!spec.disabled);
    }
    refreshComment();
    container().RaiseChangedEvent();
}

void CustomizerControl::applySpecStates() {
    if (!variables_) return;
    for (const Editor& editor : editors_) editor.widget->setEnabled(!ParseEditorSpec(variables_->atGet(editor.key)).disabled);
    refreshComment();
}

void CustomizerControl::refreshComment() {
    std::string comment = variables_ ? variables_->atGet("_COMMENT") : std::string();
    lblComment->setText(FromCp1252(comment));
    bool some = !comment.empty();
    lblComment->setVisible(some);
    lblComment->setEnabled(some);
    frmComment->setVisible(some);
    frmComment->setEnabled(some);
    // The comment's height depends on its text, so the form is laid out again; null tells
    // resizeEvent() that there is no real event to pass to the base class.
    resizeEvent(nullptr);
}

// Enabling only sets the flag, as showing all children would reveal the unused pool controls too.
// A new build, by loadWindowSpec() with `resetWS`, shows the entries again.
void CustomizerControl::setEnabledFlag(bool enabled) {
    enabled_ = enabled;
    if (!enabled) hideAll();
}

// build() enables every editor it shows; the specs' disabled flags take effect here and after an
// edit.
void CustomizerControl::showEvent(QShowEvent* event) {
    DataSourceComponent::showEvent(event);
    applySpecStates();
}

// For the entries only horizontal positions and widths change; their rows stay as build() placed
// them.
void CustomizerControl::resizeEvent(QResizeEvent* event) {
    if (event) DataSourceComponent::resizeEvent(event);
    int width = PixelsToTwips(this->width(), this);
    int margin = TwipsToPixels(Margin, this);
    for (QFrame* rule : frmArray) {
        int left = rule->property("pvLeft").toInt();
        if (left + 16 < width) rule->resize(TwipsToPixels(width - left - 16, this), rule->height());
    }
    for (QLabel* label : lblArray) {
        // Caption labels keep the exact pixel width place() gave them; a label of another width is
        // taken as a message and spans the form.
        bool message = label->width() != TwipsToPixels(captionTwips_, this);
        label->move(margin, label->y());
        if (message) label->resize(TwipsToPixels(width - 26, this), label->height());
    }
    int editorLeft = captionTwips_ + EditorGap;
    for (const Editor& editor : editors_) {
        editor.widget->move(TwipsToPixels(editorLeft, this), editor.widget->y());
        if (width > editorLeft + 16) editor.widget->resize(TwipsToPixels(width - editorLeft - 16, this), editor.widget->height());
    }
    // The comment sits at the bottom across the form, a rule above it.
    int commentWidth = this->width() - TwipsToPixels(30, this) - margin;
    int commentHeight = lblComment->heightForWidth(std::max(1, commentWidth));
    lblComment->setGeometry(TwipsToPixels(30, this), height() - commentHeight, commentWidth, commentHeight);
    // At 96 dots per inch 30 twips are 2 pixels, so the rule's top lies 4 pixels above the
    // comment.
    int ruleHeight = std::max(2, TwipsToPixels(30, this));
    frmComment->setGeometry(lblComment->x() - margin, lblComment->y() - 2 * ruleHeight, commentWidth, ruleHeight);
}

namespace {

std::shared_ptr<Component> MakeCustomizer() { return MadeComponent(new CustomizerControl); }
// Constructed at program start, this ties the class identifier to its maker, so that
// CreateComponentIn() can make the form by name.
const ComponentRegistration customizer(CustomizerControl::ClassId, MakeCustomizer);

} // namespace

} // namespace pv::pages
