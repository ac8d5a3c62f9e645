/*
 * Implements the helpers that let a test drive real windows: waiting for events, saving pictures,
 * answering a modal window, and replacing the installation folder and the platform dialogs. The
 * scoped classes make their change in the constructor; ScopedDialogs puts the previous dialogs
 * back when it ends.
 */
#include "ui/UiSupport.h"

#include "engine/IniModule.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace pvtest {

void Grab(QWidget* widget, const std::string& name) {
    if (!widget->isVisible()) widget->show();
    Settle(20);
    QDir().mkpath(PV_GRAB_DIR);
    widget->grab().save(QString::fromStdString(std::string(PV_GRAB_DIR) + "/" + name + ".png"));
}

void WhenModalOpens(std::function<void(QWidget*)> act, const QString& name) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || (!name.isEmpty() && modal->objectName() != name)) return;
        // Stopped before act runs, since act may let events through and the next tick would call
        // it again.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

void Settle(int milliseconds) {
    QApplication::processEvents();
    if (milliseconds > 0) QTest::qWait(milliseconds);
    QApplication::processEvents();
}

ScopedInstall::ScopedInstall() {
    namespace fs = std::filesystem;
    fs::copy(fs::path(PV_SOURCE_DIR) / "install", dir_.path(), fs::copy_options::recursive);
    // settings_ is declared before dir_, so the temporary settings are already in force when the
    // path is written.
    pv::IniModule::SaveSettingValue("Default", "PATH", dir_.path());
}

std::optional<int32_t> RecordingDialogs::chooseColor(int32_t) {
    asked.push_back("color");
    return color;
}

std::optional<std::string> RecordingDialogs::openFile(const std::string& title, const std::string& filter) {
    asked.push_back(title);
    filters.push_back(filter);
    return file;
}

std::optional<std::string> RecordingDialogs::saveFile(const std::string& title, const std::string&, const std::string&) {
    asked.push_back(title);
    return file;
}

ScopedDialogs::ScopedDialogs()
    : dialogs_(std::make_shared<RecordingDialogs>()), previous_(pv::setDialogs(dialogs_)) {}

ScopedDialogs::~ScopedDialogs() { pv::setDialogs(previous_); }

} // namespace pvtest
