/*
 * Wraps a system tray icon that exists only when the platform reports a tray. The constructor
 * otherwise returns before making it, and the methods then skip the icon but still keep the tool
 * tip and emit their signals. A double click maps to RestoreRequested and a single trigger to
 * LeftClicked.
 */
#include "app/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/Application.h"

namespace orve {

TrayIcon::TrayIcon(QMenu* menu, QObject* parent) : QObject(parent), toolTip_(QString::fromLatin1(kAppTitle)) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  icon_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
  icon_->setToolTip(toolTip_);
  icon_->setContextMenu(menu);
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) emit RestoreRequested();
    if (reason == QSystemTrayIcon::Trigger) emit LeftClicked();
  });
  icon_->show();
}

bool TrayIcon::IsShown() const { return icon_ != nullptr && icon_->isVisible(); }

void TrayIcon::SetToolTip(const QString& text) {
  toolTip_ = text;
  if (icon_) icon_->setToolTip(text);
}

void TrayIcon::ShowBalloon(const QString& title, const QString& text, int timeoutMs) {
  if (icon_) icon_->showMessage(title, text, QSystemTrayIcon::Information, timeoutMs);
  // Emitted whether or not a balloon could be shown, so listeners see every message even without a
  // tray.
  emit BalloonRequested(title, text);
}

}  // namespace orve
