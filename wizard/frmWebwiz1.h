#pragma once
// The wizard's window: a welcome, the base folder, the offered site types with the explanation
// of the chosen one, Finish and Cancel.

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pv::wizard {

class SiteWizard;

class frmWebwiz1 : public QDialog {
    Q_OBJECT
  public:
    // The window shows the wizard's site types; initialType is selected when offered.
    frmWebwiz1(SiteWizard& wizard, const std::string& initialBase = "Plotvane3D", int initialType = 0,
               QWidget* parent = nullptr);

    // The selected site type (0 when none is offered).
    int selectedType() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildWindow(const std::string& initialBase);
    void offerSiteTypes(int initialType);
    void typeChosen(int type);
    void finish();
    void cancel();
    void setBusy(bool busy);

    SiteWizard& wizard_;
    std::vector<std::string> explanations_;
    QLineEdit* txtBaseDir_ = nullptr;
    QWidget* frmOptions_ = nullptr;
    QRadioButton* cbType_[6] = {};
    QLabel* lblMessageText_ = nullptr;
    QPushButton* btnFinish_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

} // namespace pv::wizard
