#pragma once
// The "Contents" page: where the chart's data comes from. The chart's template (section
// "DSPROGID", run with the chart's custom properties) names the editor the chart's settings need:
// a data-source component by class identifier (the content editor, the database editor), or a
// customizer on a spec section ("[SECTION]" of the chart's template file, "[SECTION]:FILE.DAT"
// of another in the template folders). The page makes each component once, keeps it, and shows
// the one named now. One class for the property page `Contents` and the tabbed editor's form
// `AlContents`; the page is its components' container.
//
// When the template names one editor for a chart fed by its own document and another for one fed
// by a database query (it is handed DATASOURCE, DOCUMENT or DATABASE), the page offers that choice
// above the editor. Switching shows the other editor and keeps what the author typed in either
// until the page is loaded again; OK and Apply write the chosen one, and choosing the document
// removes the chart's query, which would otherwise still feed it. A line below the choice says
// what applying will do.

#include "pages/ChartPage.h"
#include "pages/PageContainer.h"
#include "pages/PageParts.h"

#include <optional>
#include <set>
#include <string>

class QLabel;
class QRadioButton;

namespace pv::pages {

class DataSourceComponent;

class Contents : public ChartPage, public PageContainer {
    Q_OBJECT
public:
    explicit Contents(PageForm form = PageForm::PropertyPage, QWidget* parent = nullptr);

    // The component shown; none when the template names none.
    DataSourceComponent* component() const { return component_; }
    const std::string& identifier() const { return identifier_; }

    void RaiseChangedEvent() override;
    // Checks the content document and, when it is one, writes the page and gives the document to
    // the chart at once; else says "Cannot show malformatted XML" and changes nothing.
    void SetButtonPressed(const std::string& xml) override;
    QSize sizeHint() const override;

protected:
    void load() override;
    void apply() override;
    ChartDTC* containedChart() const override { return chart(); }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the chart's data comes from, as the choice above the editor offers it.
    enum Source { FromTemplate = -1, FromDocument = 0, FromDatabase = 1 };

    // Shows the component the template names now; an error is shown and ends the refresh.
    // `keepLoaded`: a component loaded since the page's last load keeps what the author typed.
    void refresh(bool keepLoaded = false);
    void refreshOrThrow(bool keepLoaded);
    // The template's identifier for the chart's settings and, unless FromTemplate, that choice.
    std::string identifierFor(Source source) const;
    void showChoice();
    void chooseSource(Source source);
    Source shownSource() const;
    void placeComponent();
    void layoutChildren();
    // Writes the component's edits; errors pass to the caller.
    void accept();

    DataSourceComponent* component_ = nullptr;
    std::string identifier_;
    bool refreshing_ = false;

    QWidget* band_;
    QWidget* fraDataSource;
    QRadioButton* rbDocument;
    QRadioButton* rbDatabase;
    QLabel* lblDataSource;
    CodedOptions sources_;
    // The identifiers the template gives for either choice; the choice is offered when they differ.
    std::string documentIdentifier_, databaseIdentifier_;
    Source chosen_ = FromTemplate;
    std::set<const DataSourceComponent*> loaded_, edited_;
};

class AlContents : public Contents {
    Q_OBJECT
public:
    explicit AlContents(QWidget* parent = nullptr) : Contents(PageForm::TabForm, parent) {}
};

// A spec section named by a data-source identifier: "[SECTION]" or "[SECTION]:FILE".
struct SpecSource {
    std::string section;
    std::string file;  // empty: the chart's template file
};
// Nothing for a class identifier; a DtcError for a file part that is not a bare file name (a
// path could reach any file of the machine).
std::optional<SpecSource> SpecSourceOf(const std::string& identifier);

} // namespace pv::pages
