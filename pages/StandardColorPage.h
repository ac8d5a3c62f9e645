#pragma once
// The host's own page for the chart's colour properties (category "Color"): a list of the
// properties, a palette of standard colours, a sample of the chosen colour and the platform's
// colour chooser. The page keeps a working colour per property and writes only those that differ
// from the chart's.

#include "pages/ChartPage.h"

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace pv::pages {

class StandardColorPage : public ChartPage {
    Q_OBJECT
  public:
    explicit StandardColorPage(QWidget* parent = nullptr);

  protected:
    void load() override;
    void apply() override;

  private:
    QWidget* makePalette();
    void colorChosen(int32_t color);
    void editColor();
    void showSample();

    QListWidget* lstProperties;
    QLabel* picSample;
    QLabel* lblHex;
    QPushButton* cmdEdit;
    // In the order of the chart's colour properties; empty until loaded.
    std::vector<int32_t> working_;
};

} // namespace pv::pages
