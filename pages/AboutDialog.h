#pragma once
// STUB: to be written. The chart's about dialog with the image generation switch.

#include <QDialog>

namespace pv::pages {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace pv::pages
