/*
 * Runs a tabbed editor around one hidden chart that the preview picture and the tab forms share.
 * Choosing a tab first writes the form being left into that chart, then loads the next form from
 * it or redraws the picture, so each tab starts from the edits made before it. `current_` and
 * `shownTab_` record the open child and its tab, and they move on only after the write has
 * succeeded. GetValue writes the open form in the same way before it produces markup.
 */
#include "pages/Properties.h"

#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "engine/IniSection.h"
#include "pages/ChartPicture.h"
#include "pages/ChartPresentation.h"
#include "pages/ChartStyles.h"
#include "pages/Colors.h"
#include "pages/Contents.h"
#include "pages/Custom.h"
#include "pages/Events.h"
#include "pages/Format.h"
#include "pages/Styles.h"
#include "pages/TableStyles.h"
#include "ui/Guard.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace pv::pages {

namespace {

const char* const PreviewStyle = "<XML>\n     <CHART CLASS=\"AREA CHART\"/>\n</>\n";

// The frame the children are placed in, in twips: the editor keeps this size.
constexpr int FrameWidthTwips = 12450, FrameHeightTwips = 7200;

struct TabSpec {
    const char* caption;
    const char* form;
};
// The order here is the order of the tabs after "Preview". A caption is also the key by which
// tabForm finds the form, so captions have to differ from one another and from "Preview".
const TabSpec TabForms[] = {
    {"Styles", "AlStyles"},
    {"Chart Styles", "AlChartStyles"},
    {"Chart Presentation", "AlChartPresentation"},
    {"Table Styles", "AlTableStyles"},
    {"Advanced", "AlCustom"},
    {"Contents", "AlContents"},
    {"Events", "AlEvents"},
    {"Format", "AlFormat"},
    {"Colors", "AlColors"},
};

PropertyPage* MakeTabForm(const TabSpec& spec, QWidget* parent) {
    QString form = spec.form;
    if (form == "AlStyles") return new AlStyles(parent);
    if (form == "AlChartStyles") return new AlChartStyles(parent);
    if (form == "AlChartPresentation") return new AlChartPresentation(parent);
    if (form == "AlTableStyles") return new AlTableStyles(parent);
    if (form == "AlFormat") return new AlFormat(parent);
    if (form == "AlColors") return new AlColors(parent);
    if (form == "AlEvents") return new AlEvents(parent);
    if (form == "AlCustom") return new AlCustom(parent);
    if (form == "AlContents") return new AlContents(parent);
    // Reached while the editor is being constructed when an entry in TabForms has no branch above.
    throw std::logic_error("no tab form " + form.toStdString());
}

} // namespace

Properties::Properties(QWidget* parent) : QWidget(parent) {
    setObjectName("Properties");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    Tabs = new QTabBar(this);
    Tabs->setObjectName("Tabs");
    Tabs->setExpanding(false);
    Tabs->setUsesScrollButtons(false);
    Tabs->addTab("Preview");
    for (const TabSpec& spec : TabForms) Tabs->addTab(spec.caption);
    layout->addWidget(Tabs);
    frmmain = new QFrame(this);
    frmmain->setObjectName("frmmain");
    frmmain->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(frmmain);
    layout->addStretch(1);

    previewSite_ = std::make_shared<page::PageSite>("preview", 400, 300, nullptr, true);
    preview_ = std::make_unique<ChartDTC>(previewSite_);
    preview_->InitNew();
    preview_->xmlStyle(PreviewStyle);
    // The picture keeps to this one chart, so the chart has to be made first; SetValue later
    // refills the same object and does not replace it.
    previewView_ = new ChartPicture(*preview_, frmmain);
    previewView_->hide();

    for (const TabSpec& spec : TabForms) {
        PropertyPage* form = MakeTabForm(spec, frmmain);
        form->hide();
        // Both vectors grow together, because tabForm uses an index into one for the other.
        captions_.emplace_back(spec.caption);
        forms_.push_back(form);
    }

    // The forms must exist by now, since their size hints are asked for, and place() below depends
    // on the frame's final size.
    sizeFrame();
    current_ = previewView_;
    place(current_);
    // Connected last because adding the first tab already emits currentChanged, at a time when
    // `current_` is still null.
    connect(Tabs, &QTabBar::currentChanged, this, ui::Guard("Properties", [this](int index) { tabChosen(index); }));
}

Properties::~Properties() = default;

PropertyPage* Properties::tabForm(const QString& caption) const {
    for (size_t i = 0; i < captions_.size(); ++i)
        if (captions_[i] == caption) return forms_[i];
    return nullptr;
}

void Properties::sizeFrame() {
    // The children are placed 100 twips in from the left and right, 200 down from the top and
    // 100 up from the bottom; the frame keeps room for the largest of them.
    QSize room(ui::TwipsToPixels(FrameWidthTwips - 200, this), ui::TwipsToPixels(FrameHeightTwips - 300, this));
    // The room starts at 12250 by 6900 twips. Width and height grow separately, so the widest form
    // may set one and the tallest the other.
    for (PropertyPage* form : forms_) room = room.expandedTo(form->sizeHint()).expandedTo(form->minimumSizeHint());
    frmmain->setFixedSize(room.width() + ui::TwipsToPixels(200, this), room.height() + ui::TwipsToPixels(300, this));
}

void Properties::tabChosen(int index) {
    // Leaving a tab writes its form. A write that fails has been shown to the author, who stays
    // on that tab with the form as it was.
    if (auto* form = qobject_cast<PropertyPage*>(current_)) {
        if (!ui::Guarded([form] { form->ApplyChanges(); }, "Properties")) {
            // `shownTab_` still holds the old index. Unmuted, going back to it would call this
            // handler again and repeat the write that just failed.
            QSignalBlocker quiet(Tabs);
            Tabs->setCurrentIndex(shownTab_);
            return;
        }
    }
    current_->hide();
    shownTab_ = index;
    QString caption = Tabs->tabText(index);
    if (caption == "Preview") {
        current_ = previewView_;
    } else if (PropertyPage* form = tabForm(caption)) {
        current_ = form;
        // Without a chart the form counts as editing nothing, and SelectionChanged would return
        // without loading.
        form->aChartDTC = preview_.get();
        // A failed load does not stop the switch: the form is still placed and shown below.
        ui::Guarded([form] { form->SelectionChanged(); }, "Properties");
    }
    place(current_);
}

void Properties::place(QWidget* child) {
    int left = ui::TwipsToPixels(100, this), top = ui::TwipsToPixels(200, this);
    int width = frmmain->width() - ui::TwipsToPixels(200, this);
    int height = frmmain->height() - ui::TwipsToPixels(300, this);
    child->setGeometry(left, top, width, height);
    // Only after setGeometry, because the chart is drawn to the size the view has now.
    if (child == previewView_) showPreview();
    child->show();
}

void Properties::showPreview() {
    // At least one pixel each way, even when the view has no area. The site gets its size before
    // the chart is told to resize, and the picture is redrawn last.
    previewSite_->resize(std::max(1, previewView_->width()), std::max(1, previewView_->height()));
    preview_->Resize();
    static_cast<ChartPicture*>(previewView_)->refresh();
}

std::string Properties::GetValue() {
    // Unlike a tab change, a failed write here passes to the caller and no markup is made.
    if (auto* form = qobject_cast<PropertyPage*>(current_)) form->ApplyChanges();
    IniSection section;
    section.Read(preview_->templateFile(), "CF.4.5");
    section.Define("TEXT", preview_->GetRuntimeHTML(preview_->CustomProperties()->atGet("APPLETID")));
    section.Define("DATA", preview_->GetPropertiesBytes());
    return section.GetContents();
}

void Properties::SetValue(const std::string& str) {
    preview_->SetPropertiesBytes(str);
    // While a form is open the picture is left alone; place() redraws it when "Preview" is next
    // chosen.
    if (current_ == previewView_) showPreview();
}

} // namespace pv::pages
