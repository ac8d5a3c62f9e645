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

#include <QShowEvent>

namespace pv::pages {

namespace {

// The child name of a component: its identifier without dots.
QString ChildName(const std::string& identifier) {
    std::string name;
    for (char c : identifier)
        if (c != '.') name += c;
    return QString::fromLatin1(name.c_str());
}

} // namespace

std::optional<SpecSource> SpecSourceOf(const std::string& identifier) {
    if (identifier.empty() || identifier.front() != '[') return std::nullopt;
    std::string trimmed = std::string(TrimSpaces(identifier));
    SpecSource source;
    if (size_t mark = trimmed.find("]:"); mark != std::string::npos) {
        source.section = trimmed.substr(1, mark - 1);
        source.file = trimmed.substr(mark + 2);
        bool bare = !source.file.empty() && source.file.find_first_of("/\\:") == std::string::npos && source.file != "." &&
                    source.file != "..";
        if (!bare)
            throw DtcError(ErrInvalidArgument,
                           "Invalid procedure call or argument: the data source \"" + trimmed +
                               "\" names a template file by a path; only a file name of the template folders is taken",
                           "Contents");
    } else {
        source.section = trimmed.size() >= 2 ? trimmed.substr(1, trimmed.size() - 2) : std::string();
    }
    return source;
}

Contents::Contents(PageForm form, QWidget* parent) : ChartPage("Contents", form, parent) {
    setObjectName(isTabForm() ? "AlContents" : "Contents");
}

QSize Contents::sizeHint() const { return QSize(600, 440); }

void Contents::load() {
    refresh();
    if (component_) component_->Discard();
    setChanged(false);
}

void Contents::showEvent(QShowEvent* event) {
    ChartPage::showEvent(event);
    // A property page follows settings other pages changed while it was hidden; the tab form
    // refreshes at every visit anyway.
    if (!isTabForm() && chart() && !event->spontaneous()) refresh();
}

void Contents::resizeEvent(QResizeEvent* event) {
    ChartPage::resizeEvent(event);
    if (component_) component_->setGeometry(1, 1, std::max(1, width() - 1), std::max(1, height() - 1));
}

void Contents::refresh() {
    // Showing the error box can show the page again: one refresh at a time.
    if (refreshing_) return;
    refreshing_ = true;
    try {
        refreshOrThrow();
    } catch (const DtcError& e) {
        messageBoxes().show("", "ERROR(" + std::to_string(e.number()) + "):" + e.description() + "(" + e.source() + ")\r\n" +
                                    "We recommend you to save your work.",
                            MsgIcon::None, MsgButtons::OK);
    }
    refreshing_ = false;
}

void Contents::refreshOrThrow() {
    ChartDTC* chart = this->chart();
    std::string identifier =
        IniModule::LookupSectionValue(chart->templateFile(), "DSPROGID", "DSPROGID", chart->CustomProperties().get());
    std::optional<SpecSource> spec = SpecSourceOf(identifier);
    if (spec) identifier = std::string(TrimSpaces(identifier));
    if (identifier != identifier_) {
        if (component_) {
            component_->resize(0, component_->height());
            component_->hide();
            component_->setEnabled(false);
            for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                child->hide();
                child->setEnabled(false);
            }
            component_ = nullptr;
        }
        identifier_.clear();
        if (!identifier.empty()) {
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
            component_->Discard();
        }
        identifier_ = identifier;
    }
    if (component_) component_->Refresh();
}

void Contents::placeComponent() {
    // 20 twips (a pixel) in from the left and the top, as large as the page.
    component_->setGeometry(1, 1, std::max(1, width() - 1), std::max(1, height() - 1));
    component_->show();
    component_->setEnabled(true);
}

void Contents::accept() {
    if (!component_) return;
    component_->Accept();
    chart()->FireCustomPropertyChange();
}

void Contents::apply() {
    try {
        accept();
    } catch (const DtcError& e) {
        messageBoxes().show("", "PropertyPage_ApplyChanges Failed:" + e.description(), MsgIcon::None, MsgButtons::OK);
    }
    setChanged(false);
}

void Contents::SetButtonPressed(const std::string& xml) {
    try {
        ChartDTC* chart = this->chart();
        if (!chart) return;
        if (!chart->getDiagram()->isValidXmlContents(xml)) {
            messageBoxes().show("", "Cannot show malformatted XML", MsgIcon::None, MsgButtons::OK);
            return;
        }
        accept();
        chart->XmlContents(xml);
    } catch (const DtcError& e) {
        messageBoxes().show("", "SetButtonPressed Failed:" + e.description(), MsgIcon::None, MsgButtons::OK);
    }
}

} // namespace pv::pages
