#pragma once
// The chart's about dialog: the product's texts from the template file and the installation's
// image generation switch, whose buttons always show the method actually in force.

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pv {
struct AboutTexts;
}

namespace pv::pages {

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Empty texts keep the built-in captions.
    void setTexts(const AboutTexts& texts);

    // Hands a new dialog the template's texts and shows it modally; nothing while one is shown.
    static void ShowModal(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void showMethodInForce();
    void methodChosen(const std::string& method);

    QLabel* lblProduct;
    QLabel* lblCopyright;
    QPlainTextEdit* txtAddress;
    QRadioButton* rbStandard;
    QRadioButton* rbImageServer;
    QPushButton* cmdClose;
    // Set while the code puts the buttons right, so that no switch is asked for.
    bool settingButtons_ = false;
};

} // namespace pv::pages
