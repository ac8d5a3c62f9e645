#pragma once
// The database editor the Contents page shows when the chart's data comes from a query a server
// page runs: the connection (one the web server defines by name, or a connection string with a
// user name and password), the query, the slice of the result to show, the row-label columns, the
// kind of server page, two script hooks and whether the page fetches the data when it loads. The
// password goes to the per-user secret store; the chart keeps only a reference to it.

#include "pages/DataSourceComponent.h"
#include "pages/PageParts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace pv::content {

class DsDatabaseComponent : public pages::DataSourceComponent {
    Q_OBJECT
public:
    static constexpr const char* ClassId = "PlotvaneDTC3D.DsDatabaseComponent";

    explicit DsDatabaseComponent(QWidget* parent = nullptr);

    void Accept() override;
    void Discard() override;
    void Refresh() override { showPageType(); }
    // Whether the connection frame is enabled.
    bool Enabled() const;

private:
    void build();
    void connectHandlers();
    void connectionKindChosen();
    void showPageType();
    void edited();
    std::string storeConnection() const;

    QGroupBox* fraConnection;
    QRadioButton* rbServer;
    QRadioButton* rbInline;
    QLineEdit* txtDBConnection;
    QLineEdit* txtCONNECTION;
    QLineEdit* txtUSERNAME;
    QLineEdit* txtPASSWORD;
    QPlainTextEdit* txtSQL;
    QLineEdit* txtFrom;
    QLineEdit* txtSize;
    QLineEdit* txtColLabel;
    QComboBox* cmbPageType;
    QLineEdit* txtOnAfterUpdate;
    QLineEdit* txtOnBeforeUpdate;
    QCheckBox* chkNoOnload;
    pages::LoadingGuard loading_;
    // The reference the page held when it was loaded, kept on Accept unless a password was typed:
    // a reference this user's store lacks (another author's) is not theirs to blank.
    std::string loadedReference_;
    bool passwordTyped_ = false;
    std::string loadedLogin_;  // the connection and user the page held when it was loaded
};

} // namespace pv::content
