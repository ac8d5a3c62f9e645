/*
 * Hosts the data editor that the chart's template names, and offers a choice between the chart's
 * document and a database query when these lead to different editors. refresh() looks up the
 * identifier and shows a new or an earlier component for it; RaiseChangedEvent() records edits,
 * and apply() has the component shown accept them. The component, its identifier and the chosen
 * source are shared by these steps, so a refresh has to come before anything can be accepted.
 */
#include "pages/Contents.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "chart/ChartApplet.h"
#include "controls/ChartDTC.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "pages/CustomizerControl.h"
#include "pages/DataSourceComponent.h"
#include "platform/MessageBoxes.h"

#include "ui/Guard.h"

#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pv::pages {

namespace {

// The child name of a component: its identifier without dots.
QString ChildName(const std::string& identifier) {
    // Components are named and found again by this form, so both sides must use it: "Lib.Editor"
    // becomes "LibEditor".
    std::string name;
    for (char c : identifier)
        if (c != '.') name += c;
    return QString::fromLatin1(name.c_str());
}

} // namespace

// Tells a template section from a component's identifier: only text starting with "[" names a
// section, and the rest gives nothing. "[Data]:my.ini" gives section "Data" and file "my.ini";
// "[Data]" leaves the file empty, which refreshOrThrow() takes as the chart's own template.
std::optional<SpecSource> SpecSourceOf(const std::string& identifier) {
    if (identifier.empty() || identifier.front() != '[') return std::nullopt;
    std::string trimmed = std::string(TrimSpaces(identifier));
    SpecSource source;
    if (size_t mark = trimmed.find("]:"); mark != std::string::npos) {
        source.section = trimmed.substr(1, mark - 1);
        source.file = trimmed.substr(mark + 2);
        // An empty name, "." and "..", and names with a slash, backslash or colon are refused:
        // "my.ini" passes, "sub/my.ini" throws.
        bool bare = !source.file.empty() && source.file.find_first_of("/\\:") == std::string::npos && source.file != "." &&
                    source.file != "..";
        if (!bare)
            throw DtcError(ErrInvalidArgument,
                           "Invalid procedure call or argument: the data source \"" + trimmed +
                               "\" names a template file by a path; only a file name of the template folders is taken",
                           "Contents");
    } else {
        // The first and last characters are cut off, so "[Data]" leaves "Data"; a lone "[" leaves
        // an empty section.
        source.section = trimmed.size() >= 2 ? trimmed.substr(1, trimmed.size() - 2) : std::string();
    }
    return source;
}

Contents::Contents(PageForm form, QWidget* parent) : ChartPage("Contents", form, parent) {
    setObjectName(isTabForm() ? "AlContents" : "Contents");
    band_ = new QWidget(this);
    band_->setObjectName("fraDataSourceBand");
    auto* layout = new QVBoxLayout(band_);
    layout->setContentsMargins(6, 6, 6, 2);
    rbDocument = Option(band_, "rbDocument", "The chart's own &document");
    rbDatabase = Option(band_, "rbDatabase", "A database &query");
    fraDataSource = OptionRow(band_, "fraDataSource", "Data from:", {rbDocument, rbDatabase});
    // The order of the buttons has to match the values of Source, because showChoice() uses the
    // value as an index into them.
    sources_ = CodedOptions({rbDocument, rbDatabase});
    lblDataSource = new QLabel(band_);
    lblDataSource->setObjectName("lblDataSource");
    lblDataSource->setWordWrap(true);
    layout->addWidget(fraDataSource);
    layout->addWidget(lblDataSource);
    // Stays hidden until showChoice() finds two different editors to choose from.
    band_->hide();
    for (QRadioButton* option : sources_.options())
        connect(option, &QRadioButton::toggled, this, ui::Guard("Contents", [this](bool on) {
                    if (on) chooseSource(static_cast<Source>(sources_.code()));
                }));
}

QSize Contents::sizeHint() const { return QSize(600, 440); }

void Contents::load() {
    chosen_ = FromTemplate;
    loaded_.clear();
    edited_.clear();
    refresh();
    // refresh() discards only when it switches to another identifier, so a component that stays on
    // show is discarded here.
    if (component_) {
        component_->Discard();
        loaded_.insert(component_);
    }
    showChoice();
    setChanged(false);
}

void Contents::RaiseChangedEvent() {
    // Remembered so that showChoice() can tell when edits sit in a component other than the one
    // shown.
    if (component_) edited_.insert(component_);
    markChanged();
    showChoice();
}

void Contents::chooseSource(Source source) {
    // When showChoice() checks the button of the source already shown, the resulting signal ends
    // here and marks nothing changed.
    if (source == shownSource()) return;
    chosen_ = source;
    // keepLoaded spares a component loaded earlier the Discard() on coming back to it.
    refresh(true);
    markChanged();
}

Contents::Source Contents::shownSource() const {
    // The answer goes by the identifier on show, not by chosen_: a template that picks the
    // database editor by itself counts as FromDatabase. With equal identifiers the two sources
    // can't be told apart, so that case comes first.
    if (documentIdentifier_ == databaseIdentifier_) return FromTemplate;
    if (identifier_ == databaseIdentifier_) return FromDatabase;
    if (identifier_ == documentIdentifier_) return FromDocument;
    return FromTemplate;
}

void Contents::showChoice() {
    const bool offered = chart() && documentIdentifier_ != databaseIdentifier_;
    band_->setVisible(offered);
    if (offered) {
        Source shown = shownSource();
        if (shown == FromTemplate)
            ClearOptions(sources_);
        else if (!sources_.options()[static_cast<size_t>(shown)]->isChecked())
            sources_.choose(shown);
        // What OK and Apply will do, and what they leave: nothing the author set goes unsaid.
        std::string note;
        if (shown == FromDatabase)
            note = "The query runs whenever the page is saved; the page keeps its rows as the chart's data.";
        else if (shown == FromDocument && !GetValue("FPDBQUERY").empty())
            note = "OK and Apply remove the chart's query; its data is then this document.";
        for (const DataSourceComponent* edited : edited_)
            if (edited != component_) {
                note += std::string(note.empty() ? "" : " ") + "What you typed under the other choice is not applied.";
                break;
            }
        lblDataSource->setText(QString::fromStdString(note));
        lblDataSource->setVisible(!note.empty());
    }
    layoutChildren();
}

// Spontaneous show events come from the window system, as when a minimised window is restored, and
// call for no refresh.
void Contents::showEvent(QShowEvent* event) {
    ChartPage::showEvent(event);
    // A property page follows settings other pages changed while it was hidden; the tab form
    // refreshes at every visit anyway.
    if (!isTabForm() && chart() && !event->spontaneous()) refresh();
}

void Contents::resizeEvent(QResizeEvent* event) {
    ChartPage::resizeEvent(event);
    layoutChildren();
}

void Contents::layoutChildren() {
    // The choice of source above, the component in the rest of the page.
    int top = 0;
    // isHidden() looks at the band's own state; isVisible() would be false for as long as the page
    // itself is not on screen.
    if (!band_->isHidden()) {
        top = band_->hasHeightForWidth() ? band_->heightForWidth(width()) : band_->sizeHint().height();
        band_->setGeometry(0, 0, width(), top);
    }
    // The component starts one pixel in from the left and below the band. On a page of 600 by 440
    // with a band 60 high it gets 599 by 379 at (1, 61); the lower limit of 1 keeps the size
    // positive on a tiny page.
    if (component_) component_->setGeometry(1, top + 1, std::max(1, width() - 1), std::max(1, height() - top - 1));
}

// Looks up which editor the template names with DATASOURCE set to the given source; FromTemplate
// leaves the chart's own value, if any, in force.
std::string Contents::identifierFor(Source source) const {
    ChartDTC* chart = this->chart();
    Dictionary variables = *chart->CustomProperties();
    if (source != FromTemplate) variables.atPut("DATASOURCE", source == FromDatabase ? "DATABASE" : "DOCUMENT");
    std::string identifier = IniModule::LookupSectionValue(chart->templateFile(), "DSPROGID", "DSPROGID", &variables);
    // Section identifiers are trimmed so that stray spaces don't make two equal ones differ when
    // compared; component identifiers are returned as found.
    return SpecSourceOf(identifier) ? std::string(TrimSpaces(identifier)) : identifier;
}

void Contents::refresh(bool keepLoaded) {
    // Showing the error box can show the page again: one refresh at a time.
    if (refreshing_) return;
    refreshing_ = true;
    try {
        refreshOrThrow(keepLoaded);
        showChoice();
    } catch (const DtcError& e) {
        messageBoxes().show("", "ERROR(" + std::to_string(e.number()) + "):" + e.description() + "(" + e.source() + ")\r\n" +
                                    "We recommend you to save your work.",
                            MsgIcon::None, MsgButtons::OK);
    }
    refreshing_ = false;
}

void Contents::refreshOrThrow(bool keepLoaded) {
    ChartDTC* chart = this->chart();
    // Both identifiers are worked out on each refresh, whichever source is chosen, since
    // shownSource() and showChoice() compare them.
    documentIdentifier_ = identifierFor(FromDocument);
    databaseIdentifier_ = identifierFor(FromDatabase);
    // With one editor for both sources there is nothing to choose, so an earlier choice is
    // dropped.
    if (documentIdentifier_ == databaseIdentifier_) chosen_ = FromTemplate;
    std::string identifier = identifierFor(chosen_);
    std::optional<SpecSource> spec = SpecSourceOf(identifier);
    if (identifier != identifier_) {
        if (component_) {
            component_->resize(0, component_->height());
            component_->hide();
            component_->setEnabled(false);
            // Replaced components are hidden and disabled, not deleted, so findChild() below can
            // bring them back.
            for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child == band_) continue;  // the page's own choice, not a component's
                child->hide();
                child->setEnabled(false);
            }
            component_ = nullptr;
        }
        // Cleared before the new component is made and set again only at the end. If a step
        // between throws, the identifiers still differ and the next refresh tries again.
        identifier_.clear();
        if (!identifier.empty()) {
            // All sections share one customizer, which is loaded anew with the section wanted.
            std::string classId = spec ? CustomizerControl::ClassId : identifier;
            auto* made = findChild<DataSourceComponent*>(ChildName(classId), Qt::FindDirectChildrenOnly);
            if (!made) {
                made = CreateComponentIn(classId, this);
                made->setObjectName(ChildName(classId));
            }
            if (spec) {
                auto* customizer = qobject_cast<CustomizerControl*>(made);
                if (!customizer) throw DtcError(ErrTypeMismatch, "Type mismatch: " + classId + " is no customizer", "Contents");
                customizer->loadWindowSpec(std::make_shared<IniSection>(), spec->file.empty() ? chart->templateFile() : spec->file,
                                           spec->section, chart->CustomProperties().get(), true);
            }
            component_ = made;
            placeComponent();
            if (!(keepLoaded && loaded_.count(component_))) component_->Discard();
            loaded_.insert(component_);
        }
        identifier_ = identifier;
    }
    // Runs even when the identifier is the same, so the component can follow settings changed
    // elsewhere.
    if (component_) component_->Refresh();
}

void Contents::placeComponent() {
    // 20 twips (a pixel) in from the left and the top (below the choice of source), as large as
    // the page.
    component_->show();
    component_->setEnabled(true);
    layoutChildren();
}

void Contents::accept() {
    if (!component_) return;
    component_->Accept();
    // A chart is fed by its query while it has one, whatever editor is shown.
    if (shownSource() == FromDocument && !GetValue("FPDBQUERY").empty()) SetValue("FPDBQUERY", "");
    // Comes last, after the component's values and the removal of the query, so it announces the
    // finished state.
    chart()->FireCustomPropertyChange();
}

void Contents::apply() {
    try {
        accept();
        edited_.clear();
    } catch (const DtcError& e) {
        messageBoxes().show("", "PropertyPage_ApplyChanges Failed:" + e.description(), MsgIcon::None, MsgButtons::OK);
    }
    setChanged(false);
    // Runs after edited_ is emptied, so the note about edits not applied goes away.
    showChoice();
}

void Contents::SetButtonPressed(const std::string& xml) {
    try {
        ChartDTC* chart = this->chart();
        if (!chart) return;
        if (!chart->getDiagram()->isValidXmlContents(xml)) {
            messageBoxes().show("", "Cannot show malformatted XML", MsgIcon::None, MsgButtons::OK);
            return;
        }
        // The XML is checked before this, so malformed text ends the method with nothing written.
        // The component's edits go in first and the given XML after them.
        accept();
        chart->XmlContents(xml);
    } catch (const DtcError& e) {
        messageBoxes().show("", "SetButtonPressed Failed:" + e.description(), MsgIcon::None, MsgButtons::OK);
    }
}

} // namespace pv::pages
